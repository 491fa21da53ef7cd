// The screen-space quad batch: sorts by order and draws runs of quads that share a texture and a clip.
#include "engine/render/SpriteBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <numeric>

#include <glm/common.hpp>

#include "engine/render/GpuGeneration.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
// Gathers screen-space quads and draws them in few GL calls without changing the picture. Added
// quads wait in `quads`; Prepare groups them into runs and fills `sorted`, `opaque` and the vertex
// buffer, and DrawOccluders and Flush both draw index ranges from that result. The occluder pass
// has to come before Flush, because Flush empties the batch. Changes to the list reset `prepared`,
// so the two passes share one upload when nothing is added between them. GL objects are made
// inside the draw methods whenever GpuGeneration::Current() differs from the stored `generation`.
unsigned char ToByte(float channel) {
    return static_cast<unsigned char>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

void SpriteQuad::SetCorners(const glm::vec2& topLeft, const glm::vec2& topRight, const glm::vec2& bottomRight,
                            const glm::vec2& bottomLeft) {
    corners = {topLeft, topRight, bottomRight, bottomLeft};
    // Full vertices win over free corners, and free corners win over `rect`: Corners() tests them
    // in that order.
    hasCorners = true;
}

void SpriteQuad::SetVertices(const std::array<SpriteVertex, 4>& quadVertices) {
    vertices = quadVertices;
    hasVertices = true;
}

// Texture::Solid only fills CPU pixels, so constructing a batch makes no GL call for it; the
// upload waits for GetGLHandle in Flush.
SpriteBatch::SpriteBatch() : white(Texture::Solid(255, 255, 255)) {}

SpriteBatch::~SpriteBatch() {
    // GL names mean something only in the context that made them. After a change of generation the
    // same numbers may belong to other objects, so they are left alone.
    if (generation == GpuGeneration::Current() && program) {
        glDeleteProgram(program);
        glDeleteProgram(occluderProgram);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
}

namespace {
// Alpha is judged after rounding to a byte, as the vertex will store it: 0.001 gives 0.755, cut to
// 0, and the quad is dropped, while 0.002 gives 1.01, cut to 1, and it is kept.
bool FullyTransparent(const SpriteQuad& quad) {
    if (!quad.HasVertices()) return ToByte(quad.color.a) == 0;
    const auto& vertices = quad.GetVertices();
    return std::all_of(vertices.begin(), vertices.end(), [](const SpriteVertex& v) { return ToByte(v.color.a) == 0; });
}
}  // namespace

void SpriteBatch::Add(const SpriteQuad& quad) {
    if (FullyTransparent(quad)) return;
    quads.push_back(quad);
    prepared = false;
}

void SpriteBatch::AddRect(const glm::vec4& rect, const Color& color, std::shared_ptr<Texture> texture, int order,
                          const glm::vec4& uv) {
    // The clip stays at width 0, so the rectangle is unclipped; one that needs a clip has to be
    // built as a SpriteQuad and passed to Add.
    SpriteQuad quad;
    quad.rect = rect;
    quad.color = color;
    quad.texture = std::move(texture);
    quad.order = order;
    quad.uv = uv;
    Add(quad);
}

void SpriteBatch::Clear() {
    quads.clear();
    // `sorted`, `opaque` and `vertices` still describe the old quads here; resetting the flag
    // makes Prepare rebuild them before they are read again.
    prepared = false;
}

void SpriteBatch::CreateGpuObjects() {
    // Stored before the shaders are built, so a build that leaves `program` at 0 is not repeated
    // on every draw, only when the generation changes.
    generation = GpuGeneration::Current();
    // The new vertex buffer is empty, so even an unchanged list of quads must be uploaded again.
    prepared = false;
    program = Shader::Build(shaders::kSpriteVertex, shaders::kSpriteFragment, "SpriteBatch");
    projectionLocation = glGetUniformLocation(program, "uScreen");
    samplerLocation = glGetUniformLocation(program, "uTexture");
    occluderProgram = Shader::Build(shaders::kSpriteVertex, shaders::kSpriteOccluderFragment, "SpriteBatch occluder");
    occluderProjectionLocation = glGetUniformLocation(occluderProgram, "uScreen");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    // The element buffer binding is stored in the vertex array, so this must happen while `vao` is
    // bound. Prepare relies on it: it fills the index buffer after binding only `vao`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
    // Zero forces the next Prepare to fill the new index buffer.
    indexCapacity = 0;
}

bool SpriteBatch::CoversOpaquely(const SpriteQuad& quad) {
    // DrawOccluders sets no scissor for a quad's clip, so a clipped quad would write depth outside
    // its visible part. Answering no also means that Flush draws clipped quads with blending.
    if (quad.clip.z > 0.0f) return false;
    glm::vec4 uv = quad.uv;
    if (quad.HasVertices()) {
        const auto& vertices = quad.GetVertices();
        // Grows a box around the four uvs. Interpolation across the triangles stays inside it, so
        // an opaque box means opaque samples.
        uv = {vertices[0].uv, vertices[0].uv};
        for (const SpriteVertex& v : vertices) {
            if (ToByte(v.color.a) != 255) return false;
            uv = {glm::min(glm::vec2(uv.x, uv.y), v.uv), glm::max(glm::vec2(uv.z, uv.w), v.uv)};
        }
    } else if (ToByte(quad.color.a) != 255) {
        return false;
    }
    return !quad.texture || quad.texture->IsOpaqueWithin(uv.x, uv.y, uv.z, uv.w);
}

namespace {

// Where a quad lies on screen, as given (a clip only makes it smaller).
std::array<glm::vec2, 4> Corners(const SpriteQuad& q) {
    if (q.HasVertices()) {
        const auto& v = q.GetVertices();
        return {v[0].position, v[1].position, v[2].position, v[3].position};
    }
    if (q.HasCorners()) return q.GetCorners();
    // With rect (10, 20, 100, 50), left is 10, right 110, bottom 20 and top 70, so the first
    // corner is (10, 70). The order must match the uv order in Prepare.
    const float left = q.rect.x, right = q.rect.x + q.rect.z, bottom = q.rect.y, top = q.rect.y + q.rect.w;
    return {glm::vec2{left, top}, glm::vec2{right, top}, glm::vec2{right, bottom}, glm::vec2{left, bottom}};
}

// The upright box around a quad. For a rotated quad it is larger than the quad itself, which may
// prevent a merge but cannot let overlapping quads change places.
struct Box {
    glm::vec2 min, max;
    // Boxes that only touch count as overlapping: no pixel on a shared edge is in doubt.
    [[nodiscard]] bool Overlaps(const Box& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y;
    }
    void Encapsulate(const Box& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

}  // namespace

// Needs the GL objects of the current generation, so both callers run CreateGpuObjects first when
// required.
void SpriteBatch::Prepare() {
    if (prepared) return;
    prepared = true;
    std::vector<size_t> byOrder(quads.size());
    std::iota(byOrder.begin(), byOrder.end(), size_t{0});
    // The stable sort keeps quads of equal `order` in the order they were added.
    std::stable_sort(byOrder.begin(), byOrder.end(), [&](size_t a, size_t b) { return quads[a].order < quads[b].order; });

    // Runs of quads drawn with one call. A quad joins the latest run of its texture, clip and opacity that it can
    // reach by moving earlier past only quads it does not overlap: quads apart on screen give the same pixels in
    // either order, so a list of tiles draws its backgrounds, icons and labels in a few calls.
    struct Run {
        size_t key;  // a member whose texture, clip and opacity the run shares
        std::vector<size_t> members;
        std::vector<Box> boxes;
        Box bounds;
    };
    std::vector<Run> runs;
    std::vector<bool> covers(quads.size());
    for (size_t index : byOrder) {
        const SpriteQuad& q = quads[index];
        covers[index] = CoversOpaquely(q);
        const std::array<glm::vec2, 4> corners = Corners(q);
        Box box{corners[0], corners[0]};
        for (const glm::vec2& corner : corners) box.Encapsulate({corner, corner});
        Run* target = nullptr;
        // Walks from the newest run back. Say a tile background, a label on it and a second
        // background elsewhere arrive in turn: the third quad misses the label, passes its run and
        // joins the first, giving two runs instead of three. If it touched the label's box, the
        // walk would stop and a third run would begin.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            const SpriteQuad& key = quads[run->key];
            // Tested before the overlap, because a quad joining a run is appended after its
            // members and still draws on top of them.
            if (key.texture == q.texture && key.clip == q.clip && covers[run->key] == covers[index]) {
                target = &*run;
                break;
            }
            // The run's total bounds reject distant quads cheaply; only a hit there needs the
            // check against each box.
            if (run->bounds.Overlaps(box) &&
                std::any_of(run->boxes.begin(), run->boxes.end(), [&](const Box& b) { return b.Overlaps(box); })) {
                break;
            }
        }
        if (!target) {
            // The bounds start as this quad's own box, since a zero box would wrongly include the
            // screen origin.
            runs.push_back({index, {}, {}, box});
            target = &runs.back();
        }
        target->members.push_back(index);
        target->boxes.push_back(box);
        target->bounds.Encapsulate(box);
    }
    sorted.clear();
    opaque.clear();
    for (const Run& run : runs) {
        for (size_t index : run.members) {
            sorted.push_back(index);
            opaque.push_back(covers[index]);
        }
    }

    vertices.clear();
    vertices.reserve(quads.size() * 4);
    // Vertices follow drawing order, so the quad at position i in `sorted` owns vertices 4i to
    // 4i+3. This lets a run be drawn as one continuous index range.
    for (size_t index : sorted) {
        const SpriteQuad& q = quads[index];
        if (q.HasVertices()) {
            for (const SpriteVertex& v : q.GetVertices()) {
                vertices.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, ToByte(v.color.r), ToByte(v.color.g),
                                    ToByte(v.color.b), ToByte(v.color.a)});
            }
            continue;
        }
        const std::array<glm::vec2, 4> p = Corners(q);
        const glm::vec2 uv[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
        const unsigned char r = ToByte(q.color.r), g = ToByte(q.color.g), b = ToByte(q.color.b), a = ToByte(q.color.a);
        for (int i = 0; i < 4; ++i) vertices.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, r, g, b, a});
    }

    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    const int quadCount = static_cast<int>(quads.size());
    // The index pattern does not depend on the quads, so the buffer is refilled only to grow. With
    // room for 100, 101 quads raise it to 200, and a later 150 need no upload.
    if (quadCount > indexCapacity) {
        indexCapacity = std::max(quadCount, indexCapacity * 2);
        std::vector<unsigned> indices;
        indices.reserve(static_cast<size_t>(indexCapacity) * 6);
        for (unsigned i = 0; i < static_cast<unsigned>(indexCapacity); ++i) {
            const unsigned v = i * 4;
            // Two triangles per quad: the quad at position 1 has v = 4 and gets 4, 5, 6 and 6, 7,
            // 4.
            for (unsigned k : {v, v + 1, v + 2, v + 2, v + 3, v}) indices.push_back(k);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
    }
}

int SpriteBatch::DrawOccluders(int width, int height) {
    if (quads.empty() || width <= 0 || height <= 0) return 0;
    if (generation != GpuGeneration::Current()) CreateGpuObjects();
    if (!occluderProgram) return 0;
    Prepare();
    int occluders = 0;
    glBindVertexArray(vao);
    glUseProgram(occluderProgram);
    glUniform2f(occluderProjectionLocation, static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // GL writes depth only while the depth test is enabled, so it is on with a function that
    // passes everything.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDepthRangef(0.0f, 0.0f);  // the nearest depth, which no 3D surface behind the screen passes a test against
    size_t runStart = 0;
    // Runs one step past the end to close the last run. With `opaque` 1, 1, 0, 1, step 2 draws
    // quads 0 and 1, and step 4 draws quad 3 from index 18. Textures are not compared, so covering
    // quads with different ones share a call.
    for (size_t i = 0; i <= sorted.size(); ++i) {
        const bool covers = i < sorted.size() && opaque[i];
        occluders += covers ? 1 : 0;
        if (covers) continue;
        if (i > runStart) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - runStart) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(runStart * 6 * sizeof(unsigned)));
        }
        runStart = i + 1;
    }
    // Restores the depth range and colour writes for the 3D that follows; the depth test and depth
    // writes stay on.
    glDepthRangef(0.0f, 1.0f);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    return occluders;
}

int SpriteBatch::Flush(int width, int height) {
    if (quads.empty() || width <= 0 || height <= 0) {
        // Quads are dropped even when nothing can be drawn, otherwise they would pile up from
        // frame to frame.
        Clear();
        return 0;
    }
    if (generation != GpuGeneration::Current()) CreateGpuObjects();
    if (!program) {
        Clear();
        return 0;
    }
    Prepare();
    glBindVertexArray(vao);
    glUseProgram(program);
    glUniform2f(projectionLocation, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(samplerLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);

    int drawCalls = 0;
    size_t runStart = 0;
    // Compares each quad with the first of the current run and draws when one differs or the list
    // ends. `sorted` holds at least one quad here, so `runStart` is valid.
    for (size_t i = 1; i <= sorted.size(); ++i) {
        const SpriteQuad& first = quads[sorted[runStart]];
        if (i < sorted.size()) {
            const SpriteQuad& next = quads[sorted[i]];
            if (next.texture == first.texture && next.clip == first.clip && opaque[i] == opaque[runStart]) continue;
        }
        // Opaque quads replace what is under them: blending would give the same pixels for more work.
        if (opaque[runStart]) glDisable(GL_BLEND);
        else glEnable(GL_BLEND);
        if (first.clip.z > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor also starts at the bottom left, so the clip needs no flip. The casts
            // cut fractions: 10.7 becomes 10.
            glScissor(static_cast<GLint>(first.clip.x), static_cast<GLint>(first.clip.y),
                      static_cast<GLsizei>(first.clip.z), static_cast<GLsizei>(first.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        Texture& texture = first.texture ? *first.texture : *white;
        // The bind is needed even after GetGLHandle, which returns early without binding when the
        // upload is current.
        glBindTexture(GL_TEXTURE_2D, texture.GetGLHandle());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - runStart) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(runStart * 6 * sizeof(unsigned)));
        ++drawCalls;
        runStart = i;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing the depth buffer obeys this mask, so leaving it off would make later depth clears
    // do nothing.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    Clear();
    return drawCalls;
}

}  // namespace engine
