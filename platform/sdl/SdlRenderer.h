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

struct RenderStats {
    int itemsDrawn = 0;
    int itemsCulled = 0;
    int rectBatches = 0;  // SDL fill calls for plain rectangles
    size_t textTextures = 0;
    size_t imageTextures = 0;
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

    void SetClearColor(engine::Color c) { clear_ = c; }
    const RenderStats& stats() const { return stats_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }

    // Opaque rectangles on the software renderer are filled straight into the window
    // surface (on by default); off, SDL fills them. Both give the same pixels.
    void SetDirectFill(bool on) { directFill_ = on; }

    static constexpr double kTextTtlSeconds = 3.0;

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
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        double lastUsed = 0;
    };

    void Collect(const engine::Node& node, engine::Vec2 parentPos, engine::Vec2 parentScale,
                 float parentAlpha, int clip, bool world);
    void DrawGroup(size_t begin, size_t end);
    void DrawRectRun(size_t& i, size_t end);
    void DrawImage(const Item& it, const engine::ImageShape& img);
    void DrawText(const Item& it, const engine::TextShape& text);
    void DrawParticles(const Item& it, const engine::ParticleShape& ps);
    void SetClip(int clip);
    bool FillDirect(Rgba8 c, int clip);
    bool Visible(const SDL_FRect& r, int clip) const;
    SDL_Texture* Image(const std::string& name);
    TextTexture* Text(const engine::TextShape& t, const engine::Color& c, int pixelSize,
                      float unitsToPx);
    void EvictText();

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
    float screenW_ = 0, screenH_ = 0;
    double now_ = 0;
    RenderStats stats_;

    std::unordered_map<std::string, SDL_Texture*> images_;  // null: missing, reported once
    std::unordered_map<std::string, TextTexture> texts_;
    double lastEviction_ = 0;
    bool software_ = false;
    bool directFill_ = true;
};

}  // namespace talvenor::platform
