// The interface's overlay drawer: canvases to sprite-batch quads, glyph atlases to textures.
#include "engine/ui/UiOverlay.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Device.h"
#include "engine/render/Overlay.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UiMesh.h"

namespace engine {
namespace {

// Turns the quads of root canvases into sprite quads for the renderer, keeping one texture per
// glyph atlas from frame to frame. Install hooks Draw into the renderer's overlays; Draw then lays
// out each canvas, rebuilds the shared mesh and converts its quads one by one. TextureOf brings an
// atlas texture up to date while quads are converted and marks it used, which is what saves it
// from the sweep that ends Draw. The installed flag, atlas copies, mesh and quad count share one
// function-local static.
struct AtlasCopy {
    std::shared_ptr<Texture> texture;
    unsigned long long version = 0;
    bool used = false;
};

struct OverlayState {
    bool installed = false;
    std::map<unsigned long long, AtlasCopy> atlases;  // by atlas serial
    UiMesh mesh;
    int lastQuads = 0;
};

OverlayState& State() {
    static OverlayState state;
    return state;
}

// The atlas as a white texture whose alpha is the glyph coverage, refreshed when glyphs were added.
const std::shared_ptr<Texture>& TextureOf(const GlyphAtlas& atlas) {
    AtlasCopy& copy = State().atlases[atlas.GetSerial()];
    copy.used = true;
    if (!copy.texture || copy.version != atlas.GetVersion()) {
        const std::vector<std::uint8_t>& coverage = atlas.GetPixels();
        // Four bytes per pixel start at 255, so only alpha has to be written: coverage byte 5
        // lands in rgba[23].
        std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
        for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
        if (!copy.texture) {
            copy.texture = std::make_shared<Texture>(atlas.GetWidth(), atlas.GetHeight(), std::move(rgba));
            copy.texture->name = "glyph atlas";
        } else {
            // The same Texture object is refilled, so it stays with the atlas while the atlas
            // grows.
            copy.texture->SetPixels(atlas.GetWidth(), atlas.GetHeight(), std::move(rgba));
        }
        copy.version = atlas.GetVersion();
    }
    return copy.texture;
}

}  // namespace

void UiOverlay::Install() {
    if (State().installed) return;
    State().installed = true;
    Overlay::Add([](SpriteBatch& batch, int width, int height) { Draw(batch, width, height); });
}

void UiOverlay::Draw(SpriteBatch& batch, int width, int height) {
    OverlayState& state = State();
    for (auto& entry : state.atlases) entry.second.used = false;
    state.lastQuads = 0;
    for (Canvas* canvas : Canvas::GetRootCanvases()) {
        canvas->UpdateLayout(width, height, Device::ScreenDpi());
        // Clearing keeps the vector's capacity for the next canvas.
        state.mesh.quads.clear();
        canvas->BuildMesh(state.mesh);
        for (const UiQuad& q : state.mesh.quads) {
            SpriteQuad quad;
            quad.order = canvas->sortingOrder;
            std::array<SpriteVertex, 4> vertices;
            if (q.atlas) {
                // Asked for after BuildMesh, so the copy holds the glyphs this canvas has just
                // added.
                quad.texture = TextureOf(*q.atlas);
                const float w = static_cast<float>(q.atlas->GetWidth()), h = static_cast<float>(q.atlas->GetHeight());
                for (size_t i = 0; i < 4; ++i) {
                    // Atlas pixels become fractions here: pixel 128 of a 512-wide atlas gives
                    // 0.25.
                    vertices[i] = {q.vertices[i].position, q.vertices[i].uv / glm::vec2(w, h), q.vertices[i].color};
                }
            } else {
                quad.texture = q.texture;
                for (size_t i = 0; i < 4; ++i) vertices[i] = {q.vertices[i].position, q.vertices[i].uv, q.vertices[i].color};
            }
            quad.SetVertices(vertices);
            quad.clip = q.clip;
            batch.Add(quad);
            ++state.lastQuads;
        }
    }
    // Atlases no label drew from this frame give their textures up.
    for (auto it = state.atlases.begin(); it != state.atlases.end();) {
        // erase returns the following entry, so the loop header has no increment.
        it = it->second.used ? std::next(it) : state.atlases.erase(it);
    }
}

int UiOverlay::GetLastQuadCount() { return State().lastQuads; }

}  // namespace engine
