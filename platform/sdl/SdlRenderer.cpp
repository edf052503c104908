#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <numbers>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlWindow.h"

namespace talvenor::platform {

using engine::Log;

namespace {

// Text larger than this is drawn from a texture of this size, scaled: a zoomed-in world label
// must not allocate screen-sized glyph bitmaps.
constexpr int kMaxTextPixelSize = 256;
// How many world units one source pixel of a nine-slice border covers.
constexpr float kWorldUnitsPerSourcePixel = 0.01f;

using Rgba = SdlRenderer::Rgba8;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Rgba ToRgba(const engine::Color& c, float alpha) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(alpha)};
}

bool Intersect(const SDL_FRect& a, const SDL_FRect& b, SDL_FRect* out) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    *out = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    return x1 > x0 && y1 > y0;
}

// Opaque fills skip blending: the software renderer fills those with a plain memory fill.
void SetDrawColor(SDL_Renderer* r, Rgba c) {
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
}

SDL_FRect Centered(SDL_FPoint c, float w, float h) {
    return {c.x - w / 2, c.y - h / 2, w, h};
}

// A 64-bit digest of what an item draws. Two frames' items with equal digests put the same
// pixels in the same place, so a collision could only leave a stale area on screen; at 64 bits
// over a thousand items a frame that is not a practical concern.
class Digest {
  public:
    void Word(uint64_t w) {
        h_ ^= w + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xFF51AFD7ED558CCDull;
        h_ ^= h_ >> 32;
    }
    void Float(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        Word(u);
    }
    void Floats(std::initializer_list<float> fs) {
        for (float f : fs) Float(f);
    }
    void Colour(Rgba c) { Word(uint64_t(c.r) << 24 | uint64_t(c.g) << 16 | c.b << 8 | c.a); }
    void Text(const std::string& s) {
        Word(s.size());
        size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, 8);
            Word(w);
        }
        uint64_t w = 0;
        std::memcpy(&w, s.data() + i, s.size() - i);
        Word(w);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0x84222325CBF29CE4ull;
};

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Redrawing most of the screen piecewise costs more than drawing it whole.
constexpr double kMaxPartialFraction = 0.6;
// Smaller stretched images are cheap enough to stretch on every copy.
constexpr long kMinStretchedPixels = 256 * 256;
// Changed areas are gathered in square tiles of this many pixels.
constexpr int kDamageTile = 32;

// Straight-alpha "over" of a white-glyph surface tinted with `tint` onto `dst` at (dx, dy).
// Both surfaces are ARGB8888.
void BlendGlyphs(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Rgba tint) {
    for (int y = 0; y < src->h; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                        y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            const Uint32 sa = ((s[x] >> 24) & 0xFF) * tint.a / 255;
            if (sa == 0) continue;
            const Uint32 dp = d[tx];
            const Uint32 da = dp >> 24;
            const Uint32 outA = sa + da * (255 - sa) / 255;
            auto mix = [&](Uint32 sc, Uint32 dc) {
                return (sc * sa + dc * da * (255 - sa) / 255) / std::max<Uint32>(outA, 1);
            };
            const Uint32 r = mix(tint.r, (dp >> 16) & 0xFF);
            const Uint32 g = mix(tint.g, (dp >> 8) & 0xFF);
            const Uint32 b = mix(tint.b, dp & 0xFF);
            d[tx] = (outA << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

SDL_Surface* RenderLine(TTF_Font* font, const std::string& text) {
    if (text.empty() || !font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    return s;
}

// Whether every pixel of a picture is opaque: such a picture drawn without transparency
// replaces what lies below, and the plain copy is the same pixels at a fraction of the cost.
bool IsOpaque(SDL_Surface* img) {
    if (!SDL_ISPIXELFORMAT_ALPHA(img->format->format) && !img->format->palette &&
        !SDL_HasColorKey(img))
        return true;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(argb);
    return opaque;
}

int NoteExposed(void* self, SDL_Event* e) {
    if (e->type == SDL_WINDOWEVENT &&
        (e->window.event == SDL_WINDOWEVENT_EXPOSED || e->window.event == SDL_WINDOWEVENT_SHOWN ||
         e->window.event == SDL_WINDOWEVENT_RESTORED))
        *static_cast<bool*>(self) = true;
    return 1;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextLayout& layout,
                         std::filesystem::path assetDir)
    : renderer_(renderer), layout_(layout), assetDir_(std::move(assetDir)) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                std::string(info.name) == "software" && SDL_RenderGetWindow(renderer_);
    SDL_AddEventWatch(NoteExposed, &exposed_);
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Errorf("SDL_image has no PNG support: {}", IMG_GetError());
}

SdlRenderer::~SdlRenderer() {
    SDL_DelEventWatch(NoteExposed, &exposed_);
    DropVeilCopy();
    DropStretched(true);
    for (auto& [name, tex] : images_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [key, l] : lines_) SDL_FreeSurface(l.surface);
}

void SdlRenderer::Render(engine::Runtime& runtime) {
    now_ = runtime.time().realtimeSinceStartup;
    ++frame_;
    stats_ = {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Everything is drawn into the portrait rectangle of the window, clipped to it.
    const ContentArea area = SdlWindow::ContentRect(w, h);
    view_ = {area.x, area.y, area.width, area.height};
    letterboxed_ = area.width != w || area.height != h;
    SDL_RenderSetViewport(renderer_, letterboxed_ ? &view_ : nullptr);
    screenW_ = float(area.width);
    screenH_ = float(area.height);
    // Map through copies sized to what we draw into, so a caller that has not yet told the
    // runtime about a resize still gets a correct frame.
    engine::Camera camera = runtime.camera();
    camera.SetScreenSize(screenW_, screenH_);
    engine::CanvasSpace canvas = runtime.canvasSpace();
    canvas.SetScreenSize(screenW_, screenH_);
    camera_ = &camera;
    canvas_ = &canvas;

    items_.clear();
    clips_.clear();
    nextIndex_ = 0;
    damageClip_ = nullptr;
    engine::Scene* scenes[2] = {&runtime.persistentScene(), runtime.activeScene()};
    auto byDrawOrder = [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    };
    size_t worldEnd = 0;
    for (bool world : {true, false}) {
        const size_t begin = items_.size();
        for (engine::Scene* s : scenes) {
            if (!s) continue;
            engine::Node& root = world ? s->root() : s->canvas();
            Collect(root, {0, 0}, {1, 1}, 1.0f, -1, world);
        }
        std::sort(items_.begin() + long(begin), items_.end(), byDrawOrder);
        if (world) worldEnd = items_.size();
    }
    marks_.assign(items_.size(), Mark{});
    for (size_t i = 0; i < items_.size(); ++i) Prepare(i);
    FindCovered();
    KeepStretchedInView();

    SDL_Surface* surface =
        software_ ? SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_)) : nullptr;
    const bool partial = FindDamage(surface);
    lastPartial_ = partial;
    // An accelerated renderer draws every frame whole; one that draws what is on the window
    // already need neither be drawn nor shown. (The software renderer's partial redraw finds no
    // area to draw in that case.)
    skipPresent_ = !software_ && stats_.unchanged && presented_ && !exposed_;
    // A frame drawn and never shown leaves its changes off the window: show the next whole.
    if (!presented_) exposed_ = true;
    presented_ = false;
    const Rgba bg = ToRgba(clear_, clear_.a);
    if (skipPresent_) {
        stats_.fullRedraw = false;
        stats_.redrawRects = 0;
        stats_.redrawnFraction = 0;
    } else if (!partial) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        currentClip_ = -1;
        const size_t veil = FindVeil();
        if (veil < items_.size() && UpdateBelowVeil(surface, veil, worldEnd)) {
            stats_.veilReused = true;
        } else {
            if (letterboxed_) {
                // The bars beside the game, then the game's own background inside it.
                SDL_RenderSetViewport(renderer_, nullptr);
                SDL_SetRenderDrawColor(renderer_, kBar.r, kBar.g, kBar.b, 255);
                SDL_RenderClear(renderer_);
                SDL_RenderSetViewport(renderer_, &view_);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
                SDL_RenderFillRect(renderer_, nullptr);
            } else {
                SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
                SDL_RenderClear(renderer_);
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DrawGroup(0, worldEnd);
            DrawGroup(worldEnd, std::max(worldEnd, veil));
            if (veil < items_.size()) KeepBelowVeil(surface, veil);
        }
        if (veil < items_.size()) DrawGroup(veil, items_.size());
        if (veil >= items_.size()) DropVeilCopy();
    } else {
        // A still veil (a dimmed screen under a dialog) keeps its copy for when it moves again.
        if (FindVeil() >= items_.size()) DropVeilCopy();
        for (const SDL_Rect& d : damage_) {
            damageClip_ = &d;
            currentClip_ = -2;
            SetClip(-1);
            // The same pixels a clear writes, limited to the area.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
            SDL_RenderFillRect(renderer_, &d);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            DrawGroup(0, worldEnd);
            DrawGroup(worldEnd, items_.size());
        }
        damageClip_ = nullptr;
        currentClip_ = -2;
    }
    SetClip(-1);
    DropStretched(false);
    if (frame_ % 64 == 0)
        std::erase_if(textSizes_, [&](const auto& e) { return e.second.seenFrame + 2 < frame_; });
    stats_.textTextures = texts_.size();
    stats_.imageTextures = images_.size();
    EvictText();
    camera_ = nullptr;
    canvas_ = nullptr;
}

void SdlRenderer::Collect(const engine::Node& node, engine::Vec2 parentPos,
                          engine::Vec2 parentScale, float parentAlpha, int clip, bool world) {
    if (!node.activeSelf() || node.IsDestroyed()) return;
    const float alpha = parentAlpha * node.color.a;
    if (alpha <= 0) return;  // alpha multiplies down the tree: nothing below can show
    const engine::Vec2 pos{parentPos.x + node.localPosition.x * parentScale.x,
                           parentPos.y + node.localPosition.y * parentScale.y};
    const engine::Vec2 scale{parentScale.x * node.localScale.x, parentScale.y * node.localScale.y};
    const engine::Vec2 screen = world ? camera_->WorldToScreen(pos) : canvas_->CanvasToScreen(pos);
    const float unit = world ? camera_->PixelsPerUnit() : canvas_->Scale();
    Item item{&node,          node.layer,     node.order, nextIndex_++, {screen.x, screen.y},
              scale.x * unit, scale.y * unit, alpha,      clip,         world};
    if (!std::holds_alternative<std::monostate>(node.shape)) items_.push_back(item);

    int childClip = clip;
    if (node.clipChildren) {
        const engine::Vec2 size = node.ShapeSize();
        SDL_FRect r =
            Centered(item.center, std::fabs(size.x * item.sx), std::fabs(size.y * item.sy));
        if (clip >= 0) Intersect(r, clips_[size_t(clip)], &r);
        clips_.push_back(r);
        childClip = int(clips_.size()) - 1;
    }
    for (const auto& child : node.children()) Collect(*child, pos, scale, alpha, childClip, world);
}

void SdlRenderer::Prepare(size_t i) {
    const Item& it = items_[i];
    Mark& m = marks_[i];
    const engine::Node& node = *it.node;
    const Rgba c = ToRgba(node.color, it.alpha);
    Digest d;
    d.Word(node.shape.index());
    d.Floats({it.center.x, it.center.y, it.sx, it.sy, node.rotation});
    d.Colour(c);
    if (it.clip >= 0) {
        const SDL_FRect& f = clips_[size_t(it.clip)];
        d.Floats({f.x, f.y, f.w, f.h});
    } else {
        d.Word(~0ull);
    }
    SDL_FRect area{0, 0, 0, 0};
    auto turned = [&](float w, float h) {
        if (node.rotation == 0) return Centered(it.center, w, h);
        const float reach = std::sqrt(w * w + h * h);
        return Centered(it.center, reach, reach);
    };
    if (auto* r = std::get_if<engine::RectShape>(&node.shape)) {
        d.Floats({r->size.x, r->size.y, r->outline});
        area = turned(std::fabs(r->size.x * it.sx), std::fabs(r->size.y * it.sy));
    } else if (auto* img = std::get_if<engine::ImageShape>(&node.shape)) {
        SDL_Texture* tex = Image(img->image);
        if (!tex) return;
        d.Text(img->image);
        d.Floats({img->size.x, img->size.y, img->sliceBorder});
        d.Word(uint64_t(img->flipX) | (img->sliceBorder > 0 && node.InCanvas() ? 2u : 0u));
        area = turned(std::fabs(img->size.x * it.sx), std::fabs(img->size.y * it.sy));
    } else if (auto* t = std::get_if<engine::TextShape>(&node.shape)) {
        if (!PlaceText(it, *t, &m.text, &m.textDst)) return;
        d.Text(t->text);
        d.Floats({t->fontSize, t->box.x, t->box.y, t->outline, t->outlineColor.r, t->outlineColor.g,
                  t->outlineColor.b, t->outlineColor.a, t->lineSpacing});
        d.Word(uint64_t(t->align) | uint64_t(t->valign) << 4 | uint64_t(t->bold) << 8);
        d.Floats({m.textDst.x, m.textDst.y, m.textDst.w, m.textDst.h});
        area = m.textDst;
    } else if (auto* ps = std::get_if<engine::ParticleShape>(&node.shape)) {
        if (!ps->image.empty() && !Image(ps->image)) return;
        d.Text(ps->image);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool any = false;
        for (const engine::Particle& p : ps->particles) {
            if (p.age >= p.life) continue;
            d.Floats({p.position.x, p.position.y, p.size});
            const SDL_FPoint at{it.center.x + p.position.x * it.sx,
                                it.center.y - p.position.y * it.sy};
            const float hw = std::fabs(p.size * it.sx) / 2, hh = std::fabs(p.size * it.sy) / 2;
            x0 = any ? std::min(x0, at.x - hw) : at.x - hw;
            y0 = any ? std::min(y0, at.y - hh) : at.y - hh;
            x1 = any ? std::max(x1, at.x + hw) : at.x + hw;
            y1 = any ? std::max(y1, at.y + hh) : at.y + hh;
            any = true;
        }
        if (!any) return;
        area = {x0, y0, x1 - x0, y1 - y0};
    } else {
        return;
    }
    SDL_Rect within;
    if (!ClipRect(it.clip, &within)) return;
    // A pixel of slack on every side covers how SDL rounds float positions.
    const int ax = std::max(within.x, int(std::floor(area.x)) - 1);
    const int ay = std::max(within.y, int(std::floor(area.y)) - 1);
    const int bx = std::min(within.x + within.w, int(std::ceil(area.x + area.w)) + 2);
    const int by = std::min(within.y + within.h, int(std::ceil(area.y + area.h)) + 2);
    if (ax >= bx || ay >= by) return;
    m.bounds = {ax, ay, bx - ax, by - ay};
    m.hash = d.value();
}

void SdlRenderer::Present() {
    SDL_Window* window = software_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    // SDL_RenderPresent would copy the whole surface to the window, most of it unchanged. The
    // software renderer always reports vsync but never waits for it (the app's frame limiter
    // paces the frames), so nothing is lost by showing only the areas drawn again.
    presented_ = true;
    if (skipPresent_) return;
    if (!window || !lastPartial_ || exposed_ || SDL_RenderFlush(renderer_) != 0) {
        exposed_ = false;
        SDL_RenderPresent(renderer_);
        return;
    }
    if (!damage_.empty()) SDL_UpdateWindowSurfaceRects(window, damage_.data(), int(damage_.size()));
}

// The areas where `current` draws differently from `previous`, as rectangles of whole tiles
// stacked where rows agree; returns their area in pixels.
long SdlRenderer::FindChanged(const std::vector<std::pair<uint64_t, SDL_Rect>>& previous,
                              const std::vector<std::pair<uint64_t, SDL_Rect>>& current, int w,
                              int h, std::vector<SDL_Rect>& out) {
    out.clear();
    const int tw = (w + kDamageTile - 1) / kDamageTile, th = (h + kDamageTile - 1) / kDamageTile;
    tiles_.assign(size_t(tw * th), 0);
    auto damage = [&](const SDL_Rect& r) {
        const int tx0 = r.x / kDamageTile, tx1 = std::min(tw - 1, (r.x + r.w - 1) / kDamageTile);
        const int ty0 = r.y / kDamageTile, ty1 = std::min(th - 1, (r.y + r.h - 1) / kDamageTile);
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill_n(tiles_.begin() + ty * tw + tx0, tx1 - tx0 + 1, uint8_t(1));
    };
    lookup_.clear();
    for (uint32_t k = 0; k < previous.size(); ++k) lookup_.emplace_back(previous[k].first, k);
    std::sort(lookup_.begin(), lookup_.end());
    matched_.assign(previous.size(), 0);
    // An item unchanged since last frame needs no redraw as long as the unchanged items keep
    // their order among themselves; one that would break the order counts as changed.
    int64_t last = -1;
    for (const auto& [hash, bounds] : current) {
        auto at = std::lower_bound(lookup_.begin(), lookup_.end(),
                                   std::pair<uint64_t, uint32_t>{hash, uint32_t(last + 1)});
        for (; at != lookup_.end() && at->first == hash && matched_[at->second]; ++at) {
        }
        if (at != lookup_.end() && at->first == hash) {
            matched_[at->second] = 1;
            last = at->second;
        } else {
            damage(bounds);
        }
    }
    for (size_t k = 0; k < previous.size(); ++k)
        if (!matched_[k]) damage(previous[k].second);

    // Runs of changed tiles along each row, stacked into rectangles where rows agree.
    long area = 0;
    for (int ty = 0; ty < th; ++ty) {
        const int y = ty * kDamageTile, rh = std::min(kDamageTile, h - y);
        for (int tx = 0; tx < tw;) {
            if (!tiles_[size_t(ty * tw + tx)]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tw && tiles_[size_t(ty * tw + end)]) ++end;
            const SDL_Rect run{tx * kDamageTile, y,
                               std::min(end * kDamageTile, w) - tx * kDamageTile, rh};
            area += long(run.w) * run.h;
            auto above = std::find_if(out.begin(), out.end(), [&](const SDL_Rect& r) {
                return r.x == run.x && r.w == run.w && r.y + r.h == y;
            });
            if (above != out.end())
                above->h += rh;
            else
                out.push_back(run);
            tx = end;
        }
    }
    return area;
}

bool SdlRenderer::FindDamage(SDL_Surface* surface) {
    const int w = int(screenW_), h = int(screenH_);
    const Rgba bg = ToRgba(clear_, clear_.a);
    const bool reuse = partialRedraw_ && software_ && surface && previousValid_ &&
                       surface == lastSurface_ && surface->w == w && surface->h == h &&
                       w == lastW_ && h == lastH_ && bg == lastClear_;
    std::vector<std::pair<uint64_t, SDL_Rect>> current;
    current.reserve(marks_.size());
    for (const Mark& m : marks_)
        if (m.bounds.w > 0) current.emplace_back(m.hash, m.bounds);

    bool partial = false;
    damage_.clear();
    stats_.unchanged =
        previousValid_ && w == lastW_ && h == lastH_ && bg == lastClear_ &&
        std::equal(current.begin(), current.end(), previous_.begin(), previous_.end(),
                   [](const auto& a, const auto& b) {
                       return a.first == b.first && SDL_RectEquals(&a.second, &b.second);
                   });
    if (reuse) {
        const long area = FindChanged(previous_, current, w, h, damage_);
        partial = double(area) <= kMaxPartialFraction * double(w) * double(h);
        stats_.redrawnFraction = double(area) / (double(w) * double(h));
        stats_.redrawRects = int(damage_.size());
    }
    if (!partial) {
        damage_.clear();
        stats_.redrawnFraction = 1;
        stats_.redrawRects = 1;
    }
    stats_.fullRedraw = !partial;
    if (software_ && !partial) stats_.unchanged = false;
    previous_.swap(current);
    previousValid_ = !software_ || surface;
    lastSurface_ = surface;
    lastW_ = w;
    lastH_ = h;
    lastClear_ = bg;
    return partial;
}

// A screen fading out or in is a translucent rectangle over the whole screen whose alpha
// changes every frame, over a picture that does not: every frame must be drawn whole, which at a
// high resolution with the software renderer is tens of milliseconds a frame. The picture under
// the veil is kept after the first such frame and put back as long as nothing under it changes.
size_t SdlRenderer::FindVeil() const {
    if (!software_) return items_.size();
    const size_t last = items_.size();
    for (size_t k = 0; k < std::min<size_t>(last, 8); ++k) {
        const size_t j = last - 1 - k;
        const Item& it = items_[j];
        const engine::Node& node = *it.node;
        const auto* rect = std::get_if<engine::RectShape>(&node.shape);
        if (!rect || rect->outline > 0 || node.rotation != 0 || it.clip >= 0) continue;
        const Rgba c = ToRgba(node.color, it.alpha);
        if (c.a == 0 || c.a == 255) continue;
        const SDL_FRect box =
            Centered(it.center, std::fabs(rect->size.x * it.sx), std::fabs(rect->size.y * it.sy));
        if (box.x <= 0 && box.y <= 0 && box.x + box.w >= screenW_ && box.y + box.h >= screenH_)
            return j;
    }
    return last;
}

std::vector<std::pair<uint64_t, SDL_Rect>> SdlRenderer::BelowVeilMarks(size_t veil) const {
    std::vector<std::pair<uint64_t, SDL_Rect>> below;
    below.reserve(veil);
    for (size_t i = 0; i < veil; ++i)
        if (marks_[i].bounds.w > 0) below.emplace_back(marks_[i].hash, marks_[i].bounds);
    return below;
}

// Puts back the kept picture and draws again only where the items under the veil changed since
// it was kept (a territory blinking, a number counting), as a partial redraw of the window would;
// false when there is no usable copy or too much changed, and the frame is drawn whole.
bool SdlRenderer::UpdateBelowVeil(SDL_Surface* surface, size_t veil, size_t worldEnd) {
    const Rgba bg = ToRgba(clear_, clear_.a);
    if (!surface || !veilBelow_ || SDL_MUSTLOCK(surface) || veilBelow_->w != surface->w ||
        veilBelow_->h != surface->h || veilBelow_->format->format != surface->format->format ||
        veilClear_ != bg)
        return false;
    std::vector<std::pair<uint64_t, SDL_Rect>> below = BelowVeilMarks(veil);
    const int w = int(screenW_), h = int(screenH_);
    std::vector<SDL_Rect> changed;
    const long area = FindChanged(veilMarks_, below, w, h, changed);
    // A letterboxed frame's areas would need the bars' offset: there only a still picture is kept.
    if (!changed.empty() && (!partialRedraw_ || letterboxed_)) return false;
    if (double(area) > kMaxPartialFraction * double(w) * double(h)) return false;
    if (SDL_RenderFlush(renderer_) != 0) return false;
    const size_t rowBytes = size_t(surface->w) * surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                    static_cast<const Uint8*>(veilBelow_->pixels) + y * veilBelow_->pitch,
                    rowBytes);
    for (const SDL_Rect& d : changed) {
        damageClip_ = &d;
        currentClip_ = -2;
        SetClip(-1);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(renderer_, &d);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        DrawGroup(0, worldEnd);
        DrawGroup(worldEnd, std::max(worldEnd, veil));
    }
    damageClip_ = nullptr;
    currentClip_ = -2;
    SetClip(-1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!changed.empty()) {
        if (SDL_RenderFlush(renderer_) != 0) {
            DropVeilCopy();
            return true;  // this frame is right; the copy is not
        }
        const int bpp = surface->format->BytesPerPixel;
        for (const SDL_Rect& d : changed)
            for (int y = d.y; y < d.y + d.h; ++y)
                std::memcpy(
                    static_cast<Uint8*>(veilBelow_->pixels) + y * veilBelow_->pitch + d.x * bpp,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + d.x * bpp,
                    size_t(d.w) * bpp);
    }
    veilMarks_.swap(below);
    stats_.veilRedrawnFraction = double(area) / (double(w) * double(h));
    return true;
}

void SdlRenderer::KeepBelowVeil(SDL_Surface* surface, size_t veil) {
    if (!surface || SDL_MUSTLOCK(surface) || SDL_RenderFlush(renderer_) != 0) return;
    if (!veilBelow_ || veilBelow_->w != surface->w || veilBelow_->h != surface->h ||
        veilBelow_->format->format != surface->format->format) {
        DropVeilCopy();
        veilBelow_ = SDL_CreateRGBSurfaceWithFormat(
            0, surface->w, surface->h, surface->format->BitsPerPixel, surface->format->format);
        if (!veilBelow_) return;
    }
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(static_cast<Uint8*>(veilBelow_->pixels) + y * veilBelow_->pitch,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                    size_t(surface->w) * surface->format->BytesPerPixel);
    veilMarks_ = BelowVeilMarks(veil);
    veilClear_ = ToRgba(clear_, clear_.a);
}

void SdlRenderer::DropVeilCopy() {
    if (veilBelow_) SDL_FreeSurface(veilBelow_);
    veilBelow_ = nullptr;
}

// Keeps the stretched copy of every picture on screen alive, drawn this frame or not; a picture
// under an opaque screen lets its copy go (at a high resolution each is megabytes) and gets a new
// one when it shows again.
void SdlRenderer::KeepStretchedInView() {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (covered_[i] || marks_[i].bounds.w <= 0) continue;
        const Item& it = items_[i];
        const engine::Node& node = *it.node;
        const auto* img = std::get_if<engine::ImageShape>(&node.shape);
        if (!img || node.rotation != 0 || img->sliceBorder > 0) continue;
        SDL_Texture* tex = Image(img->image);
        if (!tex) continue;
        const float w = std::fabs(img->size.x * it.sx), h = std::fabs(img->size.y * it.sy);
        DrawStretched(it, tex, Centered(it.center, w, h), img->flipX != (it.sx < 0), false);
    }
}

bool SdlRenderer::TouchesDamage(size_t i) const {
    if (covered_[i]) return false;
    return !damageClip_ || Overlap(marks_[i].bounds, *damageClip_);
}

// A screen that covers the table (the battle screen, a full-screen panel) hides thousands of
// items whose blinking and growing would otherwise be redrawn, unseen, every frame. An item
// that lies wholly inside a large opaque rectangle drawn after it is neither drawn nor tracked;
// when the cover goes, the item shows up as new and its area is drawn again.
void SdlRenderer::FindCovered() {
    covered_.assign(items_.size(), 0);
    const float minArea = 0.125f * screenW_ * screenH_;
    for (size_t j = items_.size(); j-- > 1;) {
        const Item& cover = items_[j];
        const engine::Node& node = *cover.node;
        const auto* rect = std::get_if<engine::RectShape>(&node.shape);
        if (!rect || rect->outline > 0 || node.rotation != 0 || cover.clip >= 0 ||
            ToRgba(node.color, cover.alpha).a != 255 || marks_[j].bounds.w <= 0)
            continue;
        const SDL_FRect box = Centered(cover.center, std::fabs(rect->size.x * cover.sx),
                                       std::fabs(rect->size.y * cover.sy));
        // Only the pixels the rectangle surely paints, whatever SDL does at its edges.
        const SDL_Rect inner{int(std::ceil(box.x)) + 1, int(std::ceil(box.y)) + 1,
                             int(std::floor(box.x + box.w)) - int(std::ceil(box.x)) - 2,
                             int(std::floor(box.y + box.h)) - int(std::ceil(box.y)) - 2};
        if (inner.w <= 0 || inner.h <= 0 || float(inner.w) * float(inner.h) < minArea) continue;
        for (size_t i = 0; i < j; ++i) {
            Mark& m = marks_[i];
            if (covered_[i] || m.bounds.w <= 0) continue;
            const SDL_Rect& b = m.bounds;
            if (b.x >= inner.x && b.y >= inner.y && b.x + b.w <= inner.x + inner.w &&
                b.y + b.h <= inner.y + inner.h) {
                covered_[i] = 1;
                m.bounds = {0, 0, 0, 0};
                stats_.itemsCovered++;
            }
        }
    }
}

bool SdlRenderer::ClipRect(int clip, SDL_Rect* out) const {
    int x0 = 0, y0 = 0, x1 = int(screenW_), y1 = int(screenH_);
    if (clip >= 0) {
        // The same integer clip SetClip() hands to SDL.
        const SDL_FRect& f = clips_[size_t(clip)];
        x0 = std::max(x0, int(std::floor(f.x)));
        y0 = std::max(y0, int(std::floor(f.y)));
        x1 = std::min(x1, int(std::ceil(f.x + f.w)));
        y1 = std::min(y1, int(std::ceil(f.y + f.h)));
    }
    if (damageClip_) {
        x0 = std::max(x0, damageClip_->x);
        y0 = std::max(y0, damageClip_->y);
        x1 = std::min(x1, damageClip_->x + damageClip_->w);
        y1 = std::min(y1, damageClip_->y + damageClip_->h);
    }
    *out = {x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

void SdlRenderer::SetClip(int clip) {
    if (clip == currentClip_) return;
    currentClip_ = clip;
    if (damageClip_) {
        // Callers check Visible() first, so the area is never empty here.
        SDL_Rect r;
        ClipRect(clip, &r);
        SDL_RenderSetClipRect(renderer_, &r);
        return;
    }
    if (clip < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_FRect& f = clips_[size_t(clip)];
    const int x0 = int(std::floor(f.x)), y0 = int(std::floor(f.y));
    const int x1 = int(std::ceil(f.x + f.w)), y1 = int(std::ceil(f.y + f.h));
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderer::Visible(const SDL_FRect& r, int clip) const {
    SDL_FRect out;
    if (!Intersect(r, SDL_FRect{0, 0, screenW_, screenH_}, &out)) return false;
    if (clip >= 0 && !Intersect(out, clips_[size_t(clip)], &out)) return false;
    if (!damageClip_) return true;
    SDL_Rect area;
    if (!ClipRect(clip, &area)) return false;
    return Intersect(out, SDL_FRect{float(area.x), float(area.y), float(area.w), float(area.h)},
                     &out);
}

void SdlRenderer::DrawGroup(size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
        const Item& it = items_[i];
        const engine::Shape& shape = it.node->shape;
        if (!TouchesDamage(i)) {
            stats_.itemsCulled++;
            ++i;
            continue;
        }
        if (std::holds_alternative<engine::RectShape>(shape)) {
            DrawRectRun(i, end);
            continue;
        }
        if (auto* img = std::get_if<engine::ImageShape>(&shape))
            DrawImage(it, *img);
        else if (auto* txt = std::get_if<engine::TextShape>(&shape))
            DrawText(it, marks_[i], *txt);
        else if (auto* ps = std::get_if<engine::ParticleShape>(&shape))
            DrawParticles(it, *ps);
        ++i;
    }
}

void SdlRenderer::DrawRectRun(size_t& i, size_t end) {
    const Item& first = items_[i];
    const auto& rect = std::get<engine::RectShape>(first.node->shape);
    const Rgba c = ToRgba(first.node->color, first.alpha);
    const float w = std::fabs(rect.size.x * first.sx), h = std::fabs(rect.size.y * first.sy);
    const SDL_FRect box = Centered(first.center, w, h);
    const float rotation = first.node->rotation;

    if (rect.outline > 0 || rotation != 0) {
        ++i;
        const float reach = rotation != 0 ? std::sqrt(w * w + h * h) : 0;
        if (!Visible(rotation != 0 ? Centered(first.center, reach, reach) : box, first.clip)) {
            stats_.itemsCulled++;
            return;
        }
        stats_.itemsDrawn++;
        SetClip(first.clip);
        SetDrawColor(renderer_, c);
        if (rect.outline > 0) {
            const float tx = std::min(w / 2, rect.outline * std::fabs(first.sx));
            const float ty = std::min(h / 2, rect.outline * std::fabs(first.sy));
            const SDL_FRect edges[4] = {{box.x, box.y, w, ty},
                                        {box.x, box.y + h - ty, w, ty},
                                        {box.x, box.y + ty, tx, h - 2 * ty},
                                        {box.x + w - tx, box.y + ty, tx, h - 2 * ty}};
            SDL_RenderFillRectsF(renderer_, edges, 4);
            stats_.rectBatches++;
            return;
        }
        // Positive rotation turns counter-clockwise on screen, as in the world (y up).
        const float rad = rotation * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(rad), sn = std::sin(rad);
        const SDL_Color col{c.r, c.g, c.b, c.a};
        SDL_Vertex v[4];
        const float corners[4][2] = {
            {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        for (int k = 0; k < 4; ++k) {
            const float dx = corners[k][0], dy = corners[k][1];
            v[k].position = {first.center.x + dx * cs + dy * sn,
                             first.center.y - dx * sn + dy * cs};
            v[k].color = col;
            v[k].tex_coord = {0, 0};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }

    // Plain filled rectangles of one colour under one clip go to SDL in a single call; only
    // neighbours in draw order may join, so the order on screen is kept.
    rectBatch_.clear();
    for (; i < end; ++i) {
        const Item& it = items_[i];
        const auto* r = std::get_if<engine::RectShape>(&it.node->shape);
        if (!r || r->outline > 0 || it.node->rotation != 0 || it.clip != first.clip ||
            !(ToRgba(it.node->color, it.alpha) == c))
            break;
        if (!TouchesDamage(i)) {
            stats_.itemsCulled++;
            continue;
        }
        const SDL_FRect b =
            Centered(it.center, std::fabs(r->size.x * it.sx), std::fabs(r->size.y * it.sy));
        if (!Visible(b, it.clip)) {
            stats_.itemsCulled++;
            continue;
        }
        stats_.itemsDrawn++;
        rectBatch_.push_back(b);
    }
    if (rectBatch_.empty()) return;
    stats_.rectBatches++;
    if (FillDirect(c, first.clip)) return;
    SetClip(first.clip);
    SetDrawColor(renderer_, c);
    SDL_RenderFillRectsF(renderer_, rectBatch_.data(), int(rectBatch_.size()));
}

namespace {

unsigned Mul255(unsigned a, unsigned b) {
    return a * b / 255;
}

// A translucent fill of one row, with the arithmetic of SDL's software blend (the colour
// premultiplied by its alpha, then each byte scaled by the rest and divided down), so that every
// pixel is the one SDL would write. Written per byte with a fixed pattern of four, it vectorizes:
// a veil over a 1080 x 1920 screen is a few times faster than SDL's per-pixel loop.
void BlendRow(Uint8* row, int pixels, const Uint8 (&mul)[4], const Uint8 (&add)[4]) {
    for (int x = 0; x < pixels; ++x)
        for (int k = 0; k < 4; ++k) {
            const unsigned t = unsigned(mul[k]) * row[x * 4 + k];
            // t / 255 for every t up to 255 * 255.
            row[x * 4 + k] = Uint8(((t + 1 + (t >> 8)) >> 8) + add[k]);
        }
}

}  // namespace

bool SdlRenderer::FillDirect(Rgba8 c, int clip) {
    // SDL's software fill uses non-temporal stores, which are slow for the short rows of
    // small rectangles (about 2.5 times slower than plain stores here), and blends pixel by
    // pixel. On the software renderer we write the window surface ourselves, after flushing what
    // SDL has queued so the order on screen is kept.
    // The window surface is not offset by the viewport: a letterboxed frame lets SDL fill.
    if (!directFill_ || !software_ || letterboxed_) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    const Uint32 format = surface->format->format;
    const bool blend = c.a < 255;
    // The formats whose blend we write as SDL does: with alpha, it is blended too; without, the
    // unused byte is cleared.
    if (blend && format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888)
        return false;
    if (c.a == 0) return true;
    if (SDL_RenderFlush(renderer_) != 0) return false;
    const Uint32 pixel = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    Uint8 mul[4], add[4];
    if (blend) {
        const Uint32 inva = 255u - c.a;
        const bool alpha = format == SDL_PIXELFORMAT_ARGB8888;
        const Uint32 mulWord = (alpha ? inva : 0u) << 24 | inva << 16 | inva << 8 | inva;
        const Uint32 addWord = (alpha ? Uint32(c.a) : 0u) << 24 | Mul255(c.r, c.a) << 16 |
                               Mul255(c.g, c.a) << 8 | Mul255(c.b, c.a);
        std::memcpy(mul, &mulWord, 4);
        std::memcpy(add, &addWord, 4);
    }
    SDL_Rect within;
    if (!ClipRect(clip, &within)) return true;
    const int x0 = within.x, y0 = within.y;
    const int x1 = std::min(surface->w, within.x + within.w);
    const int y1 = std::min(surface->h, within.y + within.h);
    for (const SDL_FRect& r : rectBatch_) {
        // Truncation, as SDL's software renderer turns float rectangles into pixels.
        const int rx = int(r.x), ry = int(r.y);
        const int rw = std::max(int(r.w), 1), rh = std::max(int(r.h), 1);
        const int ax = std::max(rx, x0), bx = std::min(rx + rw, x1);
        const int ay = std::max(ry, y0), by = std::min(ry + rh, y1);
        if (ax >= bx || ay >= by) continue;
        for (int y = ay; y < by; ++y) {
            Uint8* bytes = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
            if (blend) {
                BlendRow(bytes + ax * 4, bx - ax, mul, add);
            } else {
                auto* row = reinterpret_cast<Uint32*>(bytes);
                std::fill(row + ax, row + bx, pixel);
            }
        }
    }
    return true;
}

SDL_Texture* SdlRenderer::Image(const std::string& name) {
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    const std::filesystem::path path = assetDir_ / (name + ".png");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Errorf("Image not found: {} ({})", name, path.string());
    } else if (SDL_Surface* img = IMG_Load(path.c_str()); !img) {
        Log::Errorf("Could not load image {}: {}", path.string(), IMG_GetError());
    } else {
        tex = SDL_CreateTextureFromSurface(renderer_, img);
        if (!tex) {
            Log::Errorf("Could not make a texture of {}: {}", path.string(), SDL_GetError());
        } else {
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            opaque_[tex] = IsOpaque(img);
        }
        SDL_FreeSurface(img);
    }
    images_[name] = tex;
    return tex;
}

void SdlRenderer::DrawImage(const Item& it, const engine::ImageShape& img) {
    SDL_Texture* tex = Image(img.image);
    if (!tex) return;
    const float w = std::fabs(img.size.x * it.sx), h = std::fabs(img.size.y * it.sy);
    const SDL_FRect dst = Centered(it.center, w, h);
    const float rotation = it.node->rotation;
    const float reach = std::sqrt(w * w + h * h);
    if (!Visible(rotation != 0 ? Centered(it.center, reach, reach) : dst, it.clip)) {
        stats_.itemsCulled++;
        return;
    }
    stats_.itemsDrawn++;
    SetClip(it.clip);
    if (rotation == 0 && img.sliceBorder <= 0 &&
        DrawStretched(it, tex, dst, img.flipX != (it.sx < 0), true))
        return;
    const Rgba c = ToRgba(it.node->color, it.alpha);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);

    if (img.sliceBorder > 0 && rotation == 0) {
        const float unitsPerPixel = it.node->InCanvas() ? 1.0f : kWorldUnitsPerSourcePixel;
        const float sb = std::min({img.sliceBorder, tw / 2.0f, th / 2.0f});
        const float bx = std::min(sb * unitsPerPixel * std::fabs(it.sx), w / 2);
        const float by = std::min(sb * unitsPerPixel * std::fabs(it.sy), h / 2);
        const int s = int(sb);
        const int srcX[4] = {0, s, tw - s, tw}, srcY[4] = {0, s, th - s, th};
        const float dstX[4] = {dst.x, dst.x + bx, dst.x + w - bx, dst.x + w};
        const float dstY[4] = {dst.y, dst.y + by, dst.y + h - by, dst.y + h};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col],
                                   srcY[row + 1] - srcY[row]};
                const SDL_FRect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col],
                                  dstY[row + 1] - dstY[row]};
                if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0)
                    SDL_RenderCopyF(renderer_, tex, &src, &d);
            }
        return;
    }
    const bool mirrored = img.flipX != (it.sx < 0);
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -rotation, nullptr,
                      mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

bool SdlRenderer::DrawStretched(const Item& it, SDL_Texture* tex, const SDL_FRect& dst,
                                bool mirrored, bool bake) {
    // SDL's software renderer stretches the whole image into a scratch surface on every copy
    // and only then clips it: a large picture costs as much for a few changed pixels as for all
    // of it, every frame something next to it changes. Stretched once (with the very same copy,
    // so the pixels agree), any part of it is a plain copy.
    if (!software_) return false;
    const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    const int w = int(screenW_), h = int(screenH_);
    SDL_Rect onScreen;
    const SDL_Rect screen{0, 0, w, h};
    if (at.w <= 0 || at.h <= 0 || !SDL_IntersectRect(&at, &screen, &onScreen)) return false;
    // The stretch does not depend on where the image lands, so one no larger than the screen
    // is kept at its own size and serves while it moves (a god shaking, a panel sliding).
    const bool ownSize = long(at.w) * at.h <= long(w) * h;
    if (!ownSize) return DrawLarge(it, tex, at, onScreen, mirrored, bake);
    if (long(onScreen.w) * onScreen.h < kMinStretchedPixels) return false;
    auto same = [&](const Stretched& s) {
        if (s.source != tex || s.mirrored != mirrored || s.ownSize != ownSize) return false;
        if (ownSize) return s.at.w == at.w && s.at.h == at.h;
        return s.screenW == w && s.screenH == h && SDL_RectEquals(&s.at, &at);
    };
    auto found = std::find_if(stretched_.begin(), stretched_.end(), same);
    if (found == stretched_.end()) {
        // Only an image that keeps its size is worth the extra copy; one that grows or shrinks
        // every frame (a dialog opening) is drawn as is.
        if (!bake)
            stretched_.push_back({tex, at, mirrored, ownSize, w, h, nullptr, frame_, frame_});
        return false;
    }
    Stretched& s = *found;
    s.lastFrame = frame_;
    if (!bake) return false;
    if (!s.texture) {
        if (s.firstFrame == frame_) return false;
        const int tw = ownSize ? at.w : w, th = ownSize ? at.h : h;
        s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      tw, th);
        if (!s.texture) return false;
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        bool ok = SDL_SetRenderTarget(renderer_, s.texture) == 0;
        if (ok) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            const SDL_FRect into = ownSize ? SDL_FRect{0, 0, float(at.w), float(at.h)} : dst;
            ok = SDL_RenderCopyExF(renderer_, tex, nullptr, &into, 0, nullptr,
                                   mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            ok = SDL_SetRenderTarget(renderer_, previous) == 0 && ok;
        }
        currentClip_ = -2;
        SetClip(it.clip);
        if (!ok) {
            SDL_DestroyTexture(s.texture);
            s.texture = nullptr;
            return false;
        }
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
    }
    const Rgba c = ToRgba(it.node->color, it.alpha);
    SDL_SetTextureColorMod(s.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(s.texture, c.a);
    SDL_SetTextureBlendMode(s.texture,
                            c.a == 255 && opaque_[tex] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect from{onScreen.x - at.x, onScreen.y - at.y, onScreen.w, onScreen.h};
    SDL_RenderCopy(renderer_, s.texture, &from, &onScreen);
    return true;
}

// A picture larger than the screen (the table's paper is stretched five times over) is stretched
// only where it shows, into a texture kept for as long as the picture stays put; any part of that
// is then a plain copy. SDL would stretch all of it into a scratch surface on every copy.
bool SdlRenderer::DrawLarge(const Item& it, SDL_Texture* tex, const SDL_Rect& at,
                            const SDL_Rect& onScreen, bool mirrored, bool bake) {
    const int w = int(screenW_), h = int(screenH_);
    auto kept = [&](const Stretched& s) {
        return s.source == tex && s.mirrored == mirrored && !s.ownSize;
    };
    auto found = std::find_if(stretched_.begin(), stretched_.end(), [&](const Stretched& s) {
        return kept(s) && s.texture && s.screenW == w && s.screenH == h && s.at.x == at.x &&
               s.at.w == at.w && s.at.h == at.h && (s.wholeHeight || s.at.y == at.y);
    });
    if (!bake) {
        if (found != stretched_.end()) found->lastFrame = frame_;
        return false;
    }
    if (found == stretched_.end()) {
        // A picture that moved: its texture from where it was is stretched into again.
        found = std::find_if(stretched_.begin(), stretched_.end(),
                             [&](const Stretched& s) { return kept(s) && s.lastFrame != frame_; });
        if (found == stretched_.end())
            found = stretched_.insert(stretched_.end(),
                                      Stretched{tex, at, mirrored, false, w, h, nullptr, frame_});
        found->screenW = w;
        found->screenH = h;
        found->origin = {0, 0};
        found->firstFrame = frame_;
        const bool baked = BakeVisiblePart(*found, tex, at, onScreen, mirrored);
        SetClip(it.clip);
        if (!baked) {
            found->at = {0, 0, 0, 0};
            return false;
        }
    }
    Stretched& s = *found;
    s.at = at;
    s.lastFrame = frame_;
    const Rgba c = ToRgba(it.node->color, it.alpha);
    SDL_SetTextureColorMod(s.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(s.texture, c.a);
    SDL_SetTextureBlendMode(s.texture,
                            c.a == 255 && opaque_[tex] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect from{onScreen.x - at.x - s.origin.x, onScreen.y - at.y - s.origin.y, onScreen.w,
                        onScreen.h};
    SDL_RenderCopy(renderer_, s.texture, &from, &onScreen);
    return true;
}

// The kept part is a function of the picture, its size and the columns on screen alone, never of
// what was kept before, so that every renderer draws the same pixels whatever its history.
bool SdlRenderer::BakeVisiblePart(Stretched& s, SDL_Texture* tex, const SDL_Rect& at,
                                  const SDL_Rect& onScreen, bool mirrored) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return false;
    const double kx = double(at.w) / tw, ky = double(at.h) / th;
    // The source pixels under the part on screen, with two more on each side so that the
    // filtering at the part's edges sees the same neighbours as inside.
    double sx0 = (onScreen.x - at.x) / kx, sx1 = (onScreen.x + onScreen.w - at.x) / kx;
    if (mirrored) {
        const double a = tw - sx1, b = tw - sx0;
        sx0 = a;
        sx1 = b;
    }
    // A picture up to three screens tall is kept whole in height.
    s.wholeHeight = at.h <= 3 * int(screenH_);
    const double sy0 = s.wholeHeight ? 0 : (onScreen.y - at.y) / ky;
    const double sy1 = s.wholeHeight ? th : (onScreen.y + onScreen.h - at.y) / ky;
    const int x0 = std::max(0, int(std::floor(sx0)) - 2);
    const int x1 = std::min(tw, int(std::ceil(sx1)) + 2);
    const int y0 = std::max(0, int(std::floor(sy0)) - 2);
    const int y1 = std::min(th, int(std::ceil(sy1)) + 2);
    const SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
    // Where those source pixels land from the image's corner, and the texture that holds them.
    const double dx = (mirrored ? tw - x1 : x0) * kx, dy = y0 * ky;
    const double dw = src.w * kx, dh = src.h * ky;
    const SDL_Point origin{int(std::floor(dx)), int(std::floor(dy))};
    const int needW = int(std::ceil(dx + dw)) - origin.x;
    const int needH = int(std::ceil(dy + dh)) - origin.y;
    if (s.texture && (s.textureW < needW || s.textureH < needH)) {
        SDL_DestroyTexture(s.texture);
        s.texture = nullptr;
    }
    if (!s.texture) {
        // Room for the largest part a screen shows, so a moving picture keeps its texture.
        s.textureW = std::max(needW, int(screenW_) + int(std::ceil(5 * kx)) + 2);
        s.textureH =
            std::max(needH, s.wholeHeight ? 0 : int(screenH_) + int(std::ceil(5 * ky)) + 2);
        s.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      s.textureW, s.textureH);
        if (!s.texture) return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool ok = SDL_SetRenderTarget(renderer_, s.texture) == 0;
    if (ok) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        const SDL_FRect into{float(dx - origin.x), float(dy - origin.y), float(dw), float(dh)};
        ok = SDL_RenderCopyExF(renderer_, tex, &src, &into, 0, nullptr,
                               mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        ok = SDL_SetRenderTarget(renderer_, previous) == 0 && ok;
    }
    currentClip_ = -2;
    s.origin = origin;
    return ok;
}

void SdlRenderer::DropStretched(bool all) {
    for (auto it = stretched_.begin(); it != stretched_.end();) {
        if (all || it->lastFrame != frame_) {
            if (it->texture) SDL_DestroyTexture(it->texture);
            it = stretched_.erase(it);
        } else {
            ++it;
        }
    }
}

SdlRenderer::TextTexture* SdlRenderer::Text(const engine::TextShape& t, const engine::Color& color,
                                            int pixelSize, float unitsToPx) {
    const int outlinePx = t.outline > 0 ? std::max(1, int(std::lround(t.outline * unitsToPx))) : 0;
    // The colour is baked into the glyphs rather than applied as a colour modulation: SDL's
    // software blitter has a fast path only for unmodulated blending, and text boxes are
    // mostly transparent pixels that this path skips almost for free.
    const Rgba fill = ToRgba(color, 1);
    std::string key =
        fmt::format("{}|{}|{}|{}|{}|{}|{}|{},{},{}", pixelSize, t.bold ? 1 : 0, outlinePx,
                    t.fontSize, t.box.x, int(t.align), t.lineSpacing, fill.r, fill.g, fill.b);
    if (outlinePx > 0) {
        const Rgba b = ToRgba(t.outlineColor, t.outlineColor.a);
        key += fmt::format(";{},{},{},{}", b.r, b.g, b.b, b.a);
    }
    key += '\x1f';
    key += t.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = now_;
        it->second.lastFrame = frame_;
        return &it->second;
    }

    TextTexture entry;
    entry.lastUsed = now_;
    entry.lastFrame = frame_;
    SdlFonts& fonts = layout_.fonts();
    // The layout measures with the same font at its own size: lay out first, then set the size.
    const LaidOutText laid = layout_.Layout(t.text, t.fontSize, t.box.x, t.bold);
    TTF_Font* font = fonts.Get(pixelSize, t.bold);
    if (!font) return nullptr;
    const int lineSkip = std::max(1, int(std::lround(TTF_FontLineSkip(font) * t.lineSpacing)));
    const int fontHeight = TTF_FontHeight(font);

    std::vector<SDL_Surface*> fills, outlines;
    int widest = 0;
    for (const LaidOutLine& line : laid.lines) {
        SDL_Surface* s = Line(font, pixelSize, t.bold, 0, line.text);
        fills.push_back(s);
        if (s) widest = std::max(widest, s->w);
    }
    if (outlinePx > 0) {
        TTF_Font* ofont = fonts.Get(pixelSize, t.bold, outlinePx);
        for (const LaidOutLine& line : laid.lines)
            outlines.push_back(Line(ofont, pixelSize, t.bold, outlinePx, line.text));
    }
    const int lines = int(laid.lines.size());
    const int width = widest + 2 * outlinePx;
    const int height = (lines > 0 ? (lines - 1) * lineSkip + fontHeight : 0) + 2 * outlinePx;

    if (width > 0 && height > 0) {
        SDL_Surface* block =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block) {
            SDL_FillRect(block, nullptr, 0);
            const Rgba fill = ToRgba(color, 1);
            const Rgba edge = ToRgba(t.outlineColor, t.outlineColor.a);
            for (int pass = outlinePx > 0 ? 0 : 1; pass < 2; ++pass) {
                for (int l = 0; l < lines; ++l) {
                    SDL_Surface* s = pass == 0 ? outlines[size_t(l)] : fills[size_t(l)];
                    SDL_Surface* f = fills[size_t(l)];
                    if (!s || !f) continue;
                    const int lw = f->w;
                    int x = outlinePx;
                    if (t.align == engine::TextAlign::Center)
                        x += (widest - lw) / 2;
                    else if (t.align == engine::TextAlign::Right)
                        x += widest - lw;
                    const int y = outlinePx + l * lineSkip;
                    // Outline glyphs are larger by the outline on every side.
                    if (pass == 0)
                        BlendGlyphs(block, s, x - outlinePx, y - outlinePx, edge);
                    else
                        BlendGlyphs(block, s, x, y, fill);
                }
            }
            entry.texture = SDL_CreateTextureFromSurface(renderer_, block);
            if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            entry.width = width;
            entry.height = height;
            SDL_FreeSurface(block);
        }
    }
    if (entry.texture) textBytes_ += TextBytes(entry);
    return &(texts_[key] = entry);
}

float SdlRenderer::SteadyTextSize(const Item& it, const engine::TextShape& t, float wanted) {
    TextSizeHistory& h = textSizes_[it.node];
    if (h.nodeId != it.node->id() || h.seenFrame + 1 < frame_) {
        h = {it.node->id(), wanted, 0, frame_};  // new, or back after a while: steady
    } else if (h.wanted != wanted) {
        h.wanted = wanted;
        h.changedFrame = frame_;
    }
    h.seenFrame = frame_;
    if (h.changedFrame == 0 || frame_ - h.changedFrame >= kTextSettleFrames) return wanted;
    // An interface text grows or shrinks with a panel that opens or closes: its size at rest is
    // where the animation ends.
    if (!it.world) {
        const float rest = t.fontSize * canvas_->Scale() * std::fabs(it.node->localScale.y);
        if (rest >= 1) return rest;
    }
    // A world text while the table zooms: the next size up on a coarse scale (four steps to a
    // doubling), so that one texture serves many frames and is drawn only ever smaller.
    return std::exp2(std::ceil(std::log2(wanted) * 4) / 4);
}

// A text that grows a character at a time (the battle log) is laid out again every frame, but
// only its last line is new: each line's glyphs are kept, so only that one is rendered.
SDL_Surface* SdlRenderer::Line(TTF_Font* font, int pixelSize, bool bold, int outline,
                               const std::string& text) {
    std::string key = fmt::format("{}|{}|{}\x1f", pixelSize, bold ? 1 : 0, outline);
    key += text;
    if (auto it = lines_.find(key); it != lines_.end()) {
        it->second.lastUsed = now_;
        it->second.lastFrame = frame_;
        return it->second.surface;
    }
    SDL_Surface* s = RenderLine(font, text);
    if (!s) return nullptr;
    ++linesRendered_;
    lines_[key] = {s, now_, frame_};
    lineBytes_ += size_t(s->pitch) * size_t(s->h);
    return s;
}

void SdlRenderer::EvictLines() {
    auto drop = [&](std::unordered_map<std::string, KeptLine>::iterator it) {
        lineBytes_ -=
            std::min(lineBytes_, size_t(it->second.surface->pitch) * size_t(it->second.surface->h));
        SDL_FreeSurface(it->second.surface);
        return lines_.erase(it);
    };
    if (lineBytes_ > kLineBudgetBytes) {
        std::vector<std::pair<uint64_t, std::string>> byAge;
        for (const auto& [key, l] : lines_)
            if (l.lastFrame != frame_) byAge.emplace_back(l.lastFrame, key);
        std::sort(byAge.begin(), byAge.end());
        for (const auto& [used, key] : byAge) {
            if (lineBytes_ <= kLineBudgetBytes * 3 / 4) break;
            drop(lines_.find(key));
        }
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (now_ - it->second.lastUsed > kTextTtlSeconds || it->second.lastUsed > now_)
            it = drop(it);
        else
            ++it;
    }
}

bool SdlRenderer::PlaceText(const Item& it, const engine::TextShape& t, TextTexture** tex,
                            SDL_FRect* dst) {
    if (t.text.empty() || t.fontSize <= 0) return false;
    const float unitsToPx = std::fabs(it.sy);
    const float wanted = t.fontSize * unitsToPx;
    if (wanted < 1) return false;
    const float steady = SteadyTextSize(it, t, wanted);
    const int pixelSize = std::min(kMaxTextPixelSize, std::max(1, int(std::lround(steady))));
    // Only text drawn beyond the largest glyph size, or while its size changes, is scaled; the
    // rest stays pixel exact.
    const bool exact = steady == wanted && wanted <= float(kMaxTextPixelSize);
    const float drawScale = exact ? 1.0f : wanted / float(pixelSize);
    *tex = Text(t, it.node->color, pixelSize, unitsToPx / drawScale);
    if (!*tex || !(*tex)->texture) return false;

    const float w = (*tex)->width * drawScale, h = (*tex)->height * drawScale;
    const float bw = std::fabs(t.box.x * it.sx), bh = std::fabs(t.box.y * it.sy);
    const float cx = it.center.x, cy = it.center.y;
    float x = cx - w / 2, y = cy - h / 2;
    if (t.align == engine::TextAlign::Left) x = bw > 0 ? cx - bw / 2 : cx;
    if (t.align == engine::TextAlign::Right) x = bw > 0 ? cx + bw / 2 - w : cx - w;
    if (t.valign == engine::TextVAlign::Top) y = bh > 0 ? cy - bh / 2 : cy;
    if (t.valign == engine::TextVAlign::Bottom) y = bh > 0 ? cy + bh / 2 - h : cy - h;
    *dst = {x, y, w, h};
    return true;
}

void SdlRenderer::DrawText(const Item& it, const Mark& mark, const engine::TextShape& t) {
    if (!mark.text || !mark.text->texture) return;
    const SDL_FRect& dst = mark.textDst;
    if (!Visible(dst, it.clip)) {
        stats_.itemsCulled++;
        return;
    }
    stats_.itemsDrawn++;

    int clip = it.clip;
    const float bh = std::fabs(t.box.y * it.sy);
    if (bh > 0 && dst.h > bh + 1) {
        // More lines than the box holds: the box height clips them.
        SDL_FRect r{dst.x - 1, it.center.y - bh / 2, dst.w + 2, bh};
        if (clip >= 0) Intersect(r, clips_[size_t(clip)], &r);
        if (r.w <= 0 || r.h <= 0) return;
        clips_.push_back(r);
        clip = int(clips_.size()) - 1;
        SDL_Rect area;
        if (damageClip_ && !ClipRect(clip, &area)) return;
    }
    SetClip(clip);
    SDL_SetTextureAlphaMod(mark.text->texture, ToByte(it.alpha));
    SDL_RenderCopyF(renderer_, mark.text->texture, nullptr, &dst);
}

void SdlRenderer::DrawParticles(const Item& it, const engine::ParticleShape& ps) {
    SDL_Texture* tex = ps.image.empty() ? nullptr : Image(ps.image);
    if (!ps.image.empty() && !tex) return;
    const Rgba c = ToRgba(it.node->color, it.alpha);
    rectBatch_.clear();
    for (const engine::Particle& p : ps.particles) {
        if (p.age >= p.life) continue;
        const SDL_FPoint at{it.center.x + p.position.x * it.sx, it.center.y - p.position.y * it.sy};
        const SDL_FRect r = Centered(at, std::fabs(p.size * it.sx), std::fabs(p.size * it.sy));
        if (Visible(r, it.clip)) rectBatch_.push_back(r);
    }
    if (rectBatch_.empty()) {
        stats_.itemsCulled++;
        return;
    }
    stats_.itemsDrawn++;
    SetClip(it.clip);
    if (tex) {
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        for (const SDL_FRect& r : rectBatch_) SDL_RenderCopyF(renderer_, tex, nullptr, &r);
    } else {
        SetDrawColor(renderer_, c);
        SDL_RenderFillRectsF(renderer_, rectBatch_.data(), int(rectBatch_.size()));
    }
}

size_t SdlRenderer::TextBytes(const TextTexture& t) {
    return size_t(t.width) * size_t(t.height) * 4;
}

void SdlRenderer::DropText(std::unordered_map<std::string, TextTexture>::iterator it) {
    if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        textBytes_ -= std::min(textBytes_, TextBytes(it->second));
    }
    texts_.erase(it);
}

void SdlRenderer::EvictText() {
    // A text that changes every frame (the battle log printing a character at a time) leaves a
    // screen-wide texture behind each frame; at a high resolution seconds of them are hundreds of
    // megabytes. Past the budget the least recently drawn go first, never one drawn this frame.
    if (textBytes_ > kTextBudgetBytes) {
        std::vector<std::pair<uint64_t, std::string>> byAge;
        for (const auto& [key, t] : texts_)
            if (t.lastFrame != frame_) byAge.emplace_back(t.lastFrame, key);
        std::sort(byAge.begin(), byAge.end());
        for (const auto& [used, key] : byAge) {
            if (textBytes_ <= kTextBudgetBytes * 3 / 4) break;
            DropText(texts_.find(key));
        }
    }
    // A scan per second is plenty for the rest: the limit is memory over seconds.
    if (lineBytes_ > kLineBudgetBytes) EvictLines();
    if (now_ - lastEviction_ < 1.0 && now_ >= lastEviction_) return;
    lastEviction_ = now_;
    EvictLines();
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (now_ - it->second.lastUsed > kTextTtlSeconds || it->second.lastUsed > now_)
            DropText(it++);
        else
            ++it;
    }
}

}  // namespace talvenor::platform
