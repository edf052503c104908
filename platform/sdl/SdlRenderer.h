#pragma once
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "platform/sdl/SdlTextLayout.h"

namespace talvenor::engine {
class Runtime;
class Scene;
class Camera;
class CanvasSpace;
}  // namespace talvenor::engine

namespace talvenor::platform {

// Counts are summed over the areas redrawn in the frame.
struct RenderStats {
    int itemsDrawn = 0;
    int itemsCulled = 0;
    int itemsCovered = 0;  // wholly under a later opaque rectangle: neither drawn nor tracked
    int rectBatches = 0;   // SDL fill calls for plain rectangles
    size_t textTextures = 0;
    size_t imageTextures = 0;
    bool fullRedraw = true;
    int redrawRects = 0;             // screen areas redrawn this frame
    double redrawnFraction = 1;      // of the screen's pixels
    bool veilReused = false;         // a fading screen put back what lies under the fade
    double veilRedrawnFraction = 0;  // of the screen under the fade, the share drawn again
    // Everything drawn is what the last frame drew: nothing was drawn, and Present() shows
    // nothing new.
    bool unchanged = false;
};

// Draws the node trees of the running scenes: first the world (through the camera), then the
// interface canvas, each sorted by (layer, order, tree order). It only reads the trees.
class SdlRenderer {
  public:
    SdlRenderer(SDL_Renderer* renderer, SdlTextLayout& layout, std::filesystem::path assetDir);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears and draws the persistent and the active scene; the caller presents. Text
    // textures unused for kTextTtlSeconds of the runtime's real time are dropped.
    void Render(engine::Runtime& runtime);

    // Shows the frame. After a partial redraw on the software renderer without vsync only the
    // redrawn areas are copied to the window; otherwise this is SDL_RenderPresent.
    void Present();

    void SetClearColor(engine::Color c) { clear_ = c; }
    const RenderStats& stats() const { return stats_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // Plain rectangles on the software renderer, opaque or translucent, are filled straight into
    // the window surface (on by default); off, SDL fills them. Both give the same pixels.
    void SetDirectFill(bool on) { directFill_ = on; }

    // On the software renderer the window surface keeps last frame's pixels, so only the
    // areas where something drawn differs from last frame are cleared and drawn again (on by
    // default); off, every frame is drawn whole. Both give the same pixels.
    void SetPartialRedraw(bool on) { partialRedraw_ = on; }

    static constexpr double kTextTtlSeconds = 3.0;
    // Frames a text's size must hold before it is drawn at exactly that size again.
    static constexpr uint64_t kTextSettleFrames = 12;
    // Text textures kept at most, in bytes of pixels (a 1080 x 1920 screen is 8 MB).
    static constexpr size_t kTextBudgetBytes = size_t(16) << 20;
    size_t TextCacheBytes() const { return textBytes_; }
    // Rendered lines of text kept at most, in bytes of pixels.
    static constexpr size_t kLineBudgetBytes = size_t(6) << 20;
    size_t LineCacheBytes() const { return lineBytes_; }
    size_t LinesRendered() const { return linesRendered_; }

    struct Rgba8 {
        Uint8 r, g, b, a;
        bool operator==(const Rgba8&) const = default;
    };

  private:
    struct Item {
        const engine::Node* node;
        int layer, order;
        uint32_t index;     // tree pre-order
        SDL_FPoint center;  // screen pixels
        float sx, sy;       // node units to pixels, signed (a negative scale mirrors)
        float alpha;
        int clip;  // index into clips_, -1 = whole screen
        bool world = false;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        double lastUsed = 0;
        uint64_t lastFrame = 0;
    };
    // A stretched image kept as it lands on screen, so that redrawing part of it copies pixels
    // instead of stretching the whole image again. An image no larger than the screen is kept at
    // its own size and serves wherever it moves; a larger one is kept as the screen-sized part
    // of it that shows, for its place on screen.
    struct Stretched {
        SDL_Texture* source = nullptr;
        SDL_Rect at{0, 0, 0, 0};  // the image's place on screen, as SDL truncates it
        bool mirrored = false;
        bool ownSize = false;  // kept at the image's size, wherever it stands
        int screenW = 0, screenH = 0;
        SDL_Texture* texture = nullptr;  // null until the image is drawn for a second frame
        uint64_t firstFrame = 0, lastFrame = 0;
        // A larger one: where the kept part lies from the image's corner, the texture's size, and
        // whether it holds the image's whole height (then it serves wherever the image stands
        // vertically: the table scrolls through the years).
        SDL_Point origin{0, 0};
        int textureW = 0, textureH = 0;
        bool wholeHeight = false;
    };
    // What an item puts on screen, to tell this frame's drawing from the last one.
    struct Mark {
        uint64_t hash = 0;
        SDL_Rect bounds{0, 0, 0, 0};  // every pixel the item may touch; empty: draws nothing
        TextTexture* text = nullptr;
        SDL_FRect textDst{0, 0, 0, 0};
    };

    void Collect(const engine::Node& node, engine::Vec2 parentPos, engine::Vec2 parentScale,
                 float parentAlpha, int clip, bool world);
    void Prepare(size_t i);
    void FindCovered();
    void KeepStretchedInView();
    size_t FindVeil() const;
    std::vector<std::pair<uint64_t, SDL_Rect>> BelowVeilMarks(size_t veil) const;
    bool UpdateBelowVeil(SDL_Surface* surface, size_t veil, size_t worldEnd);
    void KeepBelowVeil(SDL_Surface* surface, size_t veil);
    void DropVeilCopy();
    bool FindDamage(SDL_Surface* surface);
    long FindChanged(const std::vector<std::pair<uint64_t, SDL_Rect>>& previous,
                     const std::vector<std::pair<uint64_t, SDL_Rect>>& current, int w, int h,
                     std::vector<SDL_Rect>& out);
    // With `bake` false only notes that the image is on screen this frame.
    bool DrawStretched(const Item& it, SDL_Texture* tex, const SDL_FRect& dst, bool mirrored,
                       bool bake);
    bool DrawLarge(const Item& it, SDL_Texture* tex, const SDL_Rect& at, const SDL_Rect& onScreen,
                   bool mirrored, bool bake);
    bool BakeVisiblePart(Stretched& s, SDL_Texture* tex, const SDL_Rect& at,
                         const SDL_Rect& onScreen, bool mirrored);
    void DropStretched(bool all);
    bool TouchesDamage(size_t i) const;
    bool ClipRect(int clip, SDL_Rect* out) const;
    void DrawGroup(size_t begin, size_t end);
    void DrawRectRun(size_t& i, size_t end);
    void DrawImage(const Item& it, const engine::ImageShape& img);
    void DrawText(const Item& it, const Mark& mark, const engine::TextShape& text);
    bool PlaceText(const Item& it, const engine::TextShape& t, TextTexture** tex, SDL_FRect* dst);
    float SteadyTextSize(const Item& it, const engine::TextShape& t, float wanted);
    void DrawParticles(const Item& it, const engine::ParticleShape& ps);
    void SetClip(int clip);
    bool FillDirect(Rgba8 c, int clip);
    bool Visible(const SDL_FRect& r, int clip) const;
    SDL_Texture* Image(const std::string& name);
    TextTexture* Text(const engine::TextShape& t, const engine::Color& c, int pixelSize,
                      float unitsToPx);
    void EvictText();
    SDL_Surface* Line(TTF_Font* font, int pixelSize, bool bold, int outline,
                      const std::string& text);
    void EvictLines();
    void DropText(std::unordered_map<std::string, TextTexture>::iterator it);
    static size_t TextBytes(const TextTexture& t);

    SDL_Renderer* renderer_;
    SdlTextLayout& layout_;
    std::filesystem::path assetDir_;
    engine::Color clear_{0, 0, 0, 1};

    // Per frame.
    const engine::Camera* camera_ = nullptr;
    const engine::CanvasSpace* canvas_ = nullptr;
    std::vector<Item> items_;
    std::vector<SDL_FRect> clips_;
    std::vector<SDL_FRect> rectBatch_;
    int currentClip_ = -2;
    uint32_t nextIndex_ = 0;
    float screenW_ = 0, screenH_ = 0;  // the drawn rectangle, not the whole window
    SDL_Rect view_{0, 0, 0, 0};
    bool letterboxed_ = false;
    static constexpr Rgba8 kBar{24, 18, 14, 255};
    double now_ = 0;
    RenderStats stats_;

    std::unordered_map<std::string, SDL_Texture*> images_;  // null: missing, reported once
    std::unordered_map<const SDL_Texture*, bool> opaque_;   // every pixel of the image is opaque
    std::unordered_map<std::string, TextTexture> texts_;
    double lastEviction_ = 0;
    size_t textBytes_ = 0;
    struct KeptLine {
        SDL_Surface* surface = nullptr;
        double lastUsed = 0;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<std::string, KeptLine> lines_;
    size_t lineBytes_ = 0;
    size_t linesRendered_ = 0;
    SDL_Surface* veilBelow_ = nullptr;  // the screen under a fading veil, as last drawn
    std::vector<std::pair<uint64_t, SDL_Rect>> veilMarks_;  // what the kept picture was drawn from
    Rgba8 veilClear_{0, 0, 0, 0};
    bool software_ = false;
    bool directFill_ = true;
    bool partialRedraw_ = true;

    std::vector<Mark> marks_;                              // parallel to items_
    std::vector<uint8_t> covered_;                         // parallel to items_
    std::vector<std::pair<uint64_t, SDL_Rect>> previous_;  // last frame's drawn marks, in order
    std::vector<std::pair<uint64_t, uint32_t>> lookup_;    // previous_ by hash
    std::vector<char> matched_;
    std::vector<SDL_Rect> damage_;  // areas to redraw this frame
    std::vector<uint8_t> tiles_;
    const SDL_Rect* damageClip_ = nullptr;  // the area being redrawn; null: the whole screen
    SDL_Surface* lastSurface_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
    Rgba8 lastClear_{0, 0, 0, 0};
    bool previousValid_ = false;
    bool lastPartial_ = false;
    bool exposed_ = true;       // the window lost its contents: show the whole frame
    bool presented_ = true;     // the last frame has been shown
    bool skipPresent_ = false;  // this frame is the one on screen already
    std::vector<Stretched> stretched_;
    // The drawn size of each text over the last frames: a text whose size keeps changing (a
    // dialog opening, the table zooming) is drawn from one texture, scaled, until it settles.
    struct TextSizeHistory {
        uint64_t nodeId = 0;
        float wanted = 0;
        uint64_t changedFrame = 0, seenFrame = 0;
    };
    std::unordered_map<const engine::Node*, TextSizeHistory> textSizes_;
    uint64_t frame_ = 0;
};

}  // namespace talvenor::platform
