#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Math.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextCache.h"
#include "engine/render/VertexArray.h"
#include "engine/ui/Rect.h"

namespace engine {

class BannerView;
class Button;
class Camera;
class FullScreenAd;
class GameObject;
class Graphic;
class MobileAds;
class RectTransform;

// Draws the canvases over the scene from their layout rectangles, changing nothing: each
// active element's graphic, then its text or button caption, then its children, so later
// elements lie above earlier ones as the UI event system finds them. A button sits on its
// shadow and sinks into it while held. Made and used with the window's context current; a
// frame allocates nothing once its batches have grown and its texts are rasterised.
class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // The enabled root canvases, in the order they were enabled, over a drawable of that size.
    void Draw(int width, int height);
    // A notice over everything else: a heading, a message and a footer on a card across the
    // middle.
    void DrawNotice(const std::string& heading, const std::string& message, const std::string& footer, int width,
                    int height);
    // Where DrawNotice writes its message, in pixels from the bottom-left corner.
    static Rect NoticeMessageArea(int width, int height);
    // The ad service's ads over everything else, each labelled as its test mode labels them:
    // the visible banners where the service placed them, then the shown full-screen ad with
    // its close button.
    void DrawAds(const MobileAds& ads, int width, int height);

    // What the last Draw, DrawNotice or DrawAds submitted.
    int DrawCalls() const { return _drawCalls; }

private:
    // A parallelogram on the screen, in pixels: a corner and the two edges leaving it.
    struct Quad {
        Vector2 Origin{0.0f};
        Vector2 AxisX{0.0f};
        Vector2 AxisY{0.0f};
    };
    struct Instance {
        glm::vec2 Centre;
        glm::vec2 AxisX;
        glm::vec2 AxisY;
        glm::vec4 Colour;
        glm::vec4 Shape;  // corner radius in pixels, kind (0 rounded rectangle, 1 circle, 2 text)
    };
    // The ads' texts, written again each frame into storage kept between frames; the address
    // of each names its texture, so that banners beyond the first share theirs.
    enum AdText { BannerLabel, BannerLine, AdLabel, AdTitle, AdUnit, AdCountdown, AdClose, AdTextCount };
    // Instances drawn together with one texture.
    struct Run {
        std::size_t First = 0;
        std::size_t Count = 0;
        GLuint Texture = 0;
    };

    void Gather(const GameObject& object, const Camera* camera);
    void AddElement(const RectTransform& rect, const Camera* camera);
    void AddGraphic(const Graphic& graphic, const Button* button, Quad face, Vector2 sink, float pixelsPerUnit);
    void AddShape(Quad quad, Color colour, float radius, float kind);
    void AddText(const void* owner, const std::string& text, const TextCache::Style& style, Quad quad, Color colour);
    void AddBanner(const BannerView& banner, const Rect& place, float density);
    void AddFullScreenAd(const FullScreenAd& ad, const MobileAds& ads, Vector2 screen, float density);
    void AddTestLabel(AdText text, const Rect& place);
    // The text in its slot, centred in the place.
    void AddAdText(AdText text, const Rect& place, float pixelSize, bool bold, Color colour);
    static Quad QuadOf(const Rect& rect) { return {rect.Min, {rect.Size.x, 0.0f}, {0.0f, rect.Size.y}}; }
    void Submit(int width, int height);
    void Push(const Instance& instance, GLuint texture);

    ShaderProgram _program;
    GpuBuffer _corners{GL_ARRAY_BUFFER};
    GpuBuffer _instances{GL_ARRAY_BUFFER};
    VertexArray _inputs;
    GLuint _white = 0;  // the texture of untextured shapes
    GLint _screenSize;
    GLint _texture;
    TextCache _texts;
    std::vector<Instance> _items;  // kept between frames, so gathering does not allocate
    std::vector<Run> _runs;
    std::string _adTexts[AdTextCount];
    int _drawCalls = 0;
};

}  // namespace engine
