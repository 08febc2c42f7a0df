#pragma once

#include "platform/DrawRecord.h"
#include "platform/RenderCommand.h"
#include "platform/Types.h"
#include "platform/backend/DrawBatch.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Backend;
class Program;
class RenderTexture;
class Texture;

// One triangle strip as the game's custom commands draw it: separate arrays of positions (x, y, z
// per vertex), premultiplied colours (r, g, b, a, 0..1) and texture coordinates (u, v).
struct StripDraw {
    const Program* program = nullptr;  // null: the standard position-texture-colour program
    const Texture* texture = nullptr;  // null: drawn untextured (white)
    Mat4 transform;                    // model-view, points to points
    const float* positions = nullptr;
    const float* colours = nullptr;
    const float* texCoords = nullptr;
    int count = 0;  // vertices, at most kMaxStripVertices
};

// The ordered draw stream. Commands, labels and render-target begin/end run in the order they are
// queued, at once (so everything they use only needs to live until the call returns).
class Renderer {
public:
    static constexpr int kMaxStripVertices = 64;

    // Runs `command` now, in queue order.
    void AddCommand(const RenderCommand& command);
    // Draws a strip with blending ONE, ONE_MINUS_SRC_ALPHA, projected by the current target's
    // projection times draw.transform. Strips with fewer than 3 or more than kMaxStripVertices
    // vertices, or without positions, draw nothing. The vertices are copied at once; the backend
    // merges consecutive strips of the same program, texture and uniforms into one draw call, in
    // queue order.
    void DrawTriangleStrip(const StripDraw& draw);
    // Makes `quad` from a strip of four vertices with positions, texture coordinates, an affine
    // transform and one colour on every vertex; queued with DrawQuad it lands as DrawTriangleStrip
    // would land the strip, to the bit. False (`quad` as it was) for any other strip.
    static bool PlaceQuad(const StripDraw& draw, PlacedQuad& quad);
    // Draws a quad made by PlaceQuad with `program` (null: the standard one) and `texture` (null:
    // white), as DrawTriangleStrip draws the strip it was made from (records included).
    void DrawQuad(const PlacedQuad& quad, const Program* program, const Texture* texture) {
        DrawQuads(&quad, 1, program, texture);
    }
    // Draws `count` quads made by PlaceQuad, in order, all with `program` and `texture`: as DrawQuad
    // of each in turn (records included), the state looked up once for the run. Quads of the same
    // program and texture as the last ones, with nothing queued in between that changed the open
    // batches, join them without the state being looked up again.
    void DrawQuads(const PlacedQuad* quads, size_t count, const Program* program, const Texture* texture);

    // Strips drawn between these two may be kept as one picture while they stay the same from
    // frame to frame (see Backend::BeginCachedLayers): what lands on the target is the same.
    void BeginCachedLayers();
    void EndCachedLayers();

    // The projection of the current target (the screen or a begun render texture).
    const Mat4& Projection() const;
    // The size in points of the current target.
    Size TargetSize() const;
    // The render texture being drawn into, or null for the screen.
    RenderTexture* CurrentTarget() const;

    // Turns the recording of DrawRecords on or off (always on with the null backend).
    void SetRecording(bool on) {
        recording_ = on;
        run_.ticket = 0;  // a recorded quad takes the run's whole road
    }
    bool IsRecording() const { return recording_; }
    // What was drawn since the frame began (the records are cleared at each frame's start).
    const std::vector<DrawRecord>& Records() const { return records_; }

    // Engine and render-texture plumbing.
    void BeginFrame();
    void PushTarget(RenderTexture* target, bool clear, const float clearColour[4]);
    void PopTarget(RenderTexture* target);
    void Record(DrawRecord record);
    void QueueCallback(std::function<void()> callback);
    // Work for the end of the frame that runs before the queued callbacks (render-texture
    // saves); returns its ticket (never 0) for CancelAfterFrame.
    int QueueAfterFrame(std::function<void()> work);
    void CancelAfterFrame(int ticket);
    void RunQueuedCallbacks();
    void SetScreenSize(Size size);
    void SetScreenViewport(int width, int height);
    void Reset();

private:
    // DrawQuads where the last run does not go on: the state looked up, and a new run begun. Kept
    // out of DrawQuads, which then takes a run's next quads without setting up for this.
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((noinline))
#endif
    void StartRun(const PlacedQuad* quads, size_t count, const Program* program, const Texture* texture);
    // The draw record of a quad DrawQuad queues (kept apart: the queuing itself runs for every
    // picture of every frame, the recording only in tests).
    void RecordQuad(const PlacedQuad& quad, const Program* program, const Texture* texture);

    // The run the last quads went to: its backend's ticket (0: none, or a run that cannot go on:
    // while recording, or of an opaque texture), what they were drawn with, and the count of
    // DrawSetupChanges it was set up under (while that stays, the program's handle and uniforms,
    // the texture's name and opacity and the backend are what they were).
    struct QuadRun {
        uint64_t ticket = 0;
        Backend* backend = nullptr;
        const Program* program = nullptr;  // as given (null: the standard one)
        const Texture* texture = nullptr;
        uint64_t setup = 0;
    };

    bool recording_ = false;
    QuadRun run_;
    std::vector<DrawRecord> records_;
    std::vector<RenderTexture*> targets_;
    std::vector<Mat4> projections_;
    Mat4 screenProjection_;
    Size screenSize_;
    int viewportWidth_ = 0;
    int viewportHeight_ = 0;
    std::vector<std::function<void()>> callbacks_;
    std::vector<std::pair<int, std::function<void()>>> afterFrame_;
    int lastTicket_ = 0;
};

}  // namespace platform
