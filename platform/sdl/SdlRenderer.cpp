#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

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

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextLayout& layout,
                         std::filesystem::path assetDir)
    : renderer_(renderer), layout_(layout), assetDir_(std::move(assetDir)) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                std::string(info.name) == "software" && SDL_RenderGetWindow(renderer_);
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Errorf("SDL_image has no PNG support: {}", IMG_GetError());
}

SdlRenderer::~SdlRenderer() {
    for (auto& [name, tex] : images_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, t] : texts_)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

void SdlRenderer::Render(engine::Runtime& runtime) {
    now_ = runtime.time().realtimeSinceStartup;
    stats_ = {};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    screenW_ = float(w);
    screenH_ = float(h);
    // Map through copies sized to what we draw into, so a caller that has not yet told the
    // runtime about a resize still gets a correct frame.
    engine::Camera camera = runtime.camera();
    camera.SetScreenSize(screenW_, screenH_);
    engine::CanvasSpace canvas = runtime.canvasSpace();
    canvas.SetScreenSize(screenW_, screenH_);
    camera_ = &camera;
    canvas_ = &canvas;

    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = -1;
    const Rgba bg = ToRgba(clear_, clear_.a);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    items_.clear();
    clips_.clear();
    nextIndex_ = 0;
    engine::Scene* scenes[2] = {&runtime.persistentScene(), runtime.activeScene()};
    auto byDrawOrder = [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    };
    for (bool world : {true, false}) {
        const size_t begin = items_.size();
        for (engine::Scene* s : scenes) {
            if (!s) continue;
            engine::Node& root = world ? s->root() : s->canvas();
            Collect(root, {0, 0}, {1, 1}, 1.0f, -1, world);
        }
        std::sort(items_.begin() + long(begin), items_.end(), byDrawOrder);
        DrawGroup(begin, items_.size());
    }
    SetClip(-1);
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
              scale.x * unit, scale.y * unit, alpha,      clip};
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

void SdlRenderer::SetClip(int clip) {
    if (clip == currentClip_) return;
    currentClip_ = clip;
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
    return clip < 0 || Intersect(out, clips_[size_t(clip)], &out);
}

void SdlRenderer::DrawGroup(size_t begin, size_t end) {
    for (size_t i = begin; i < end;) {
        const Item& it = items_[i];
        const engine::Shape& shape = it.node->shape;
        if (std::holds_alternative<engine::RectShape>(shape)) {
            DrawRectRun(i, end);
            continue;
        }
        if (auto* img = std::get_if<engine::ImageShape>(&shape))
            DrawImage(it, *img);
        else if (auto* txt = std::get_if<engine::TextShape>(&shape))
            DrawText(it, *txt);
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
    if (c.a == 255 && FillDirect(c, first.clip)) return;
    SetClip(first.clip);
    SetDrawColor(renderer_, c);
    SDL_RenderFillRectsF(renderer_, rectBatch_.data(), int(rectBatch_.size()));
}

bool SdlRenderer::FillDirect(Rgba8 c, int clip) {
    // SDL's software fill uses non-temporal stores, which are slow for the short rows of
    // small rectangles (about 2.5 times slower than plain stores here). For opaque fills on
    // the software renderer we write the window surface ourselves, after flushing what SDL
    // has queued so the order on screen is kept.
    if (!directFill_ || !software_) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return false;
    if (SDL_RenderFlush(renderer_) != 0) return false;
    const Uint32 pixel = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    int x0 = 0, y0 = 0, x1 = surface->w, y1 = surface->h;
    if (clip >= 0) {
        // The same integer clip SetClip() hands to SDL.
        const SDL_FRect& f = clips_[size_t(clip)];
        x0 = std::max(x0, int(std::floor(f.x)));
        y0 = std::max(y0, int(std::floor(f.y)));
        x1 = std::min(x1, int(std::ceil(f.x + f.w)));
        y1 = std::min(y1, int(std::ceil(f.y + f.h)));
    }
    for (const SDL_FRect& r : rectBatch_) {
        // Truncation, as SDL's software renderer turns float rectangles into pixels.
        const int rx = int(r.x), ry = int(r.y);
        const int rw = std::max(int(r.w), 1), rh = std::max(int(r.h), 1);
        const int ax = std::max(rx, x0), bx = std::min(rx + rw, x1);
        const int ay = std::max(ry, y0), by = std::min(ry + rh, y1);
        if (ax >= bx || ay >= by) continue;
        for (int y = ay; y < by; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            std::fill(row + ax, row + bx, pixel);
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
    } else if (!(tex = IMG_LoadTexture(renderer_, path.c_str()))) {
        Log::Errorf("Could not load image {}: {}", path.string(), IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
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
        return &it->second;
    }

    TextTexture entry;
    entry.lastUsed = now_;
    SdlFonts& fonts = layout_.fonts();
    TTF_Font* font = fonts.Get(pixelSize, t.bold);
    if (!font) return nullptr;
    const LaidOutText laid = layout_.Layout(t.text, t.fontSize, t.box.x, t.bold);
    const int lineSkip = std::max(1, int(std::lround(TTF_FontLineSkip(font) * t.lineSpacing)));
    const int fontHeight = TTF_FontHeight(font);

    std::vector<SDL_Surface*> fills, outlines;
    int widest = 0;
    for (const LaidOutLine& line : laid.lines) {
        SDL_Surface* s = RenderLine(font, line.text);
        fills.push_back(s);
        if (s) widest = std::max(widest, s->w);
    }
    if (outlinePx > 0) {
        TTF_Font* ofont = fonts.Get(pixelSize, t.bold, outlinePx);
        font = fonts.Get(pixelSize, t.bold);  // keep the fill font the most recent
        for (const LaidOutLine& line : laid.lines) outlines.push_back(RenderLine(ofont, line.text));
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
    for (SDL_Surface* s : fills) SDL_FreeSurface(s);
    for (SDL_Surface* s : outlines) SDL_FreeSurface(s);
    return &(texts_[key] = entry);
}

void SdlRenderer::DrawText(const Item& it, const engine::TextShape& t) {
    if (t.text.empty() || t.fontSize <= 0) return;
    const float unitsToPx = std::fabs(it.sy);
    const float wanted = t.fontSize * unitsToPx;
    if (wanted < 1) return;
    const int pixelSize = std::min(kMaxTextPixelSize, int(std::lround(wanted)));
    // Only text drawn beyond the largest glyph size is scaled; the rest stays pixel exact.
    const float drawScale = wanted > kMaxTextPixelSize ? wanted / kMaxTextPixelSize : 1.0f;
    TextTexture* tex = Text(t, it.node->color, pixelSize, unitsToPx / drawScale);
    if (!tex || !tex->texture) return;

    const float w = tex->width * drawScale, h = tex->height * drawScale;
    const float bw = std::fabs(t.box.x * it.sx), bh = std::fabs(t.box.y * it.sy);
    const float cx = it.center.x, cy = it.center.y;
    float x = cx - w / 2, y = cy - h / 2;
    if (t.align == engine::TextAlign::Left) x = bw > 0 ? cx - bw / 2 : cx;
    if (t.align == engine::TextAlign::Right) x = bw > 0 ? cx + bw / 2 - w : cx - w;
    if (t.valign == engine::TextVAlign::Top) y = bh > 0 ? cy - bh / 2 : cy;
    if (t.valign == engine::TextVAlign::Bottom) y = bh > 0 ? cy + bh / 2 - h : cy - h;
    const SDL_FRect dst{x, y, w, h};
    if (!Visible(dst, it.clip)) {
        stats_.itemsCulled++;
        return;
    }
    stats_.itemsDrawn++;

    int clip = it.clip;
    if (bh > 0 && h > bh + 1) {
        // More lines than the box holds: the box height clips them.
        SDL_FRect r{x - 1, cy - bh / 2, w + 2, bh};
        if (clip >= 0) Intersect(r, clips_[size_t(clip)], &r);
        if (r.w <= 0 || r.h <= 0) return;
        clips_.push_back(r);
        clip = int(clips_.size()) - 1;
    }
    SetClip(clip);
    SDL_SetTextureAlphaMod(tex->texture, ToByte(it.alpha));
    SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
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

void SdlRenderer::EvictText() {
    // A scan per second is plenty: the limit is memory over seconds, not per frame.
    if (now_ - lastEviction_ < 1.0 && now_ >= lastEviction_) return;
    lastEviction_ = now_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (now_ - it->second.lastUsed > kTextTtlSeconds || it->second.lastUsed > now_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace talvenor::platform
