/*
 * Turns canvases, a notice or ads into a list of instanced quads and draws it in as few calls as
 * their order allows. Draw, DrawNotice and DrawAds each empty the shared lists, add shapes and
 * texts from back to front, and end in Submit. Whatever they add goes through Push, which groups
 * neighbours with the same texture into runs, and Submit issues one instanced draw per run.
 * Positions are pixels with y counted upwards from the bottom-left corner until the vertex shader
 * turns them into clip space.
 */
#include "engine/render/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/UnitSquare.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The vertex shader's inputs, at the locations its layout gives them.
enum Input : GLuint { CORNER, CENTRE, AXIS_X, AXIS_Y, COLOR, SHAPE };

// The arithmetic takes corners from -0.5 to 0.5 around the centre, so each axis is a full side of
// the quad. The texture's v runs against y, which puts the first row of a text's texture at the
// top. A pixel position becomes clip space by its share of the screen: 540 of 1080 gives 0.5 * 2 -
// 1 = 0, the middle.
constexpr const char* VERTEX_SHADER = R"(
precision highp float;
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec2 i_centre;
layout(location = 2) in vec2 i_axisX;
layout(location = 3) in vec2 i_axisY;
layout(location = 4) in vec4 i_color;
layout(location = 5) in vec4 i_shape;
uniform vec2 u_screenSize;
out vec2 v_local;
out vec2 v_halfSize;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_shape;
void main() {
    vec2 size = vec2(length(i_axisX), length(i_axisY));
    v_local = a_corner * size;
    v_halfSize = size * 0.5;
    v_uv = vec2(a_corner.x + 0.5, 0.5 - a_corner.y);
    v_color = i_color;
    v_shape = i_shape.xy;
    vec2 place = i_centre + i_axisX * a_corner.x + i_axisY * a_corner.y;
    gl_Position = vec4(place / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are cut out by their distance from the edge, with a pixel of smoothing; texts take
// their coverage from the texture.
constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;
in vec2 v_local;
in vec2 v_halfSize;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_shape;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    float alpha = v_color.a;
    if (v_shape.y > 1.5) {
        alpha *= texture(u_texture, v_uv).r;
    } else {
        vec2 halfSize = v_halfSize;
        float radius = min(v_shape.x, min(halfSize.x, halfSize.y));
        if (v_shape.y > 0.5) {
            radius = min(halfSize.x, halfSize.y);
            halfSize = vec2(radius);
        }
        vec2 q = abs(v_local) - halfSize + vec2(radius);
        float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        alpha *= clamp(0.5 - outside, 0.0, 1.0);
    }
    if (alpha <= 0.0) discard;
    o_color = vec4(v_color.rgb, alpha);
}
)";

// The fragment shader tells these apart by comparing with 0.5 and 1.5, so they must stay on their
// sides of those thresholds. A circle ignores the radius it is given and takes half of its shorter
// side.
constexpr float ROUNDED = 0.0f;
constexpr float CIRCLE = 1.0f;
constexpr float TEXT = 2.0f;

// How far a held button sinks, in canvas units; its shadow shows that far below it at rest.
constexpr float PRESS_DEPTH = 12.0f;
// Both shades multiply red, green and blue and leave alpha alone: a channel of 0.8 becomes 0.44 in
// the shadow and 0.68 on a held button.
constexpr float SHADOW_SHADE = 0.55f;
constexpr float HELD_SHADE = 0.85f;
constexpr Color CAPTION_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

// The notice's layout, made for the reference screen of 1080 x 1920 and scaled to fit.
constexpr float NOTICE_REFERENCE_WIDTH = 1080.0f;
constexpr float NOTICE_REFERENCE_HEIGHT = 1920.0f;
constexpr float NOTICE_CARD_WIDTH = 960.0f;
constexpr float NOTICE_CARD_HEIGHT = 1000.0f;
constexpr float NOTICE_MARGIN = 50.0f;
constexpr float NOTICE_HEADING_HEIGHT = 160.0f;
constexpr float NOTICE_FOOTER_HEIGHT = 120.0f;

// The ads' looks, as a test mode draws them; sizes in density-independent points, or shares
// of a banner's height.
constexpr Color BANNER_COLOUR{0.96f, 0.96f, 0.95f, 1.0f};
constexpr Color BANNER_EDGE_COLOUR{0.62f, 0.62f, 0.60f, 1.0f};
constexpr Color BANNER_TEXT_COLOUR{0.22f, 0.24f, 0.28f, 1.0f};
constexpr Color LABEL_COLOUR{0.99f, 0.78f, 0.20f, 1.0f};
constexpr Color LABEL_TEXT_COLOUR{0.16f, 0.12f, 0.02f, 1.0f};
constexpr Color AD_COLOUR{0.09f, 0.10f, 0.14f, 1.0f};
constexpr Color AD_CARD_COLOUR{0.15f, 0.17f, 0.24f, 1.0f};
constexpr Color AD_TITLE_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color AD_TEXT_COLOUR{0.72f, 0.74f, 0.80f, 1.0f};
constexpr Color CLOSE_COLOUR{0.92f, 0.92f, 0.94f, 1.0f};
constexpr Color CLOSE_MARK_COLOUR{0.09f, 0.10f, 0.14f, 1.0f};
constexpr float BANNER_LABEL_HEIGHT = 0.44f;
constexpr float BANNER_LABEL_WIDTH = 2.8f;  // of its height
constexpr float BANNER_TEXT_SIZE = 0.3f;
constexpr float LABEL_TEXT_SIZE = 0.5f;  // of the label's height
constexpr float AD_MARGIN = 16.0f;
constexpr float AD_LABEL_HEIGHT = 24.0f;
constexpr float AD_TITLE_SIZE = 30.0f;
constexpr float AD_TEXT_SIZE = 16.0f;
constexpr float CLOSE_MARK_SIZE = 0.7f;  // of the button's height

// Into storage kept from frame to frame, which then holds the text without allocating.
template <typename... T>
void Write(std::string& into, fmt::format_string<T...> format, T&&... args) {
    // The inserter appends, so without this the new text would follow the one of the last frame.
    into.clear();
    fmt::format_to(std::back_inserter(into), format, std::forward<T>(args)...);
}

// Rectangles in screen pixels, with Min at the bottom left; Scale is the number of pixels to one
// unit of the reference screen.
struct NoticeLayout {
    float Scale = 1.0f;
    Rect Card;
    Rect Heading;
    Rect Message;
    Rect Footer;
};

// Heading and footer take fixed heights inside the card's margins and the message gets what is
// left between them. At 1080 x 1920 the scale is 1 and the card starts at (60, 460); the footer
// spans y 510 to 630, the heading 1250 to 1410, and the message the 620 between them, 860 wide.
NoticeLayout LayOutNotice(int width, int height) {
    NoticeLayout layout;
    const Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    // The smaller ratio keeps the whole card on the screen in either orientation: 1920 x 1080
    // gives min(1.78, 0.5625) = 0.5625.
    const float s = std::min(screen.x / NOTICE_REFERENCE_WIDTH, screen.y / NOTICE_REFERENCE_HEIGHT);
    layout.Scale = s;
    const Vector2 card{NOTICE_CARD_WIDTH * s, NOTICE_CARD_HEIGHT * s};
    layout.Card = {(screen - card) * 0.5f, card};
    const float inner = card.x - 2.0f * NOTICE_MARGIN * s;
    const Vector2 innerMin = layout.Card.Min + Vector2{NOTICE_MARGIN * s};
    const float top = layout.Card.Max().y - NOTICE_MARGIN * s;
    layout.Heading = {{innerMin.x, top - NOTICE_HEADING_HEIGHT * s}, {inner, NOTICE_HEADING_HEIGHT * s}};
    layout.Footer = {innerMin, {inner, NOTICE_FOOTER_HEIGHT * s}};
    const float messageBottom = layout.Footer.Max().y;
    layout.Message = {{innerMin.x, messageBottom}, {inner, layout.Heading.Min.y - messageBottom}};
    return layout;
}

// Takes a point of the element's own plane through the world to the screen, so rotation and scale
// of the object's parents reach the drawing.
Vector2 Screen(const Camera* camera, const Transform& transform, float x, float y) {
    return RectTransform::WorldToScreenPoint(camera, transform.TransformPoint({x, y, 0.0f}));
}

glm::vec4 Rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

Color Shaded(Color c, float shade) { return {c.r * shade, c.g * shade, c.b * shade, c.a}; }

// Never below one, so a text on a very small element still asks for a usable pixel size.
int Pixels(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

// Needs a current context, since it creates GL objects at once. The instance buffer stays empty
// here and is filled by Submit.
CanvasRenderer::CanvasRenderer()
    : _program("canvas", VERTEX_SHADER, FRAGMENT_SHADER),
      _screenSize(_program.Uniform("u_screenSize")),
      _texture(_program.Uniform("u_texture")) {
    _corners.Upload(UnitSquare::CORNERS, sizeof(UnitSquare::CORNERS));
    _inputs.Bind();
    // The corners are the same for every quad, so their input is recorded in the vertex array
    // once; the per-instance inputs are pointed anew for each run.
    _corners.Attribute(CORNER, 2, 2 * sizeof(float), 0);
    VertexArray::Unbind();
    // Shapes never sample the texture, but naming one common texture for them lets neighbouring
    // shapes share a run.
    constexpr std::uint8_t WHITE = 255;
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &WHITE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// This texture is held as a bare GL name, so it is deleted by hand, with the context still
// current.
CanvasRenderer::~CanvasRenderer() { glDeleteTextures(1, &_white); }

void CanvasRenderer::Draw(int width, int height) {
    _items.clear();
    _runs.clear();
    // Only roots start a walk. A nested canvas is reached through its parents, and starting from
    // it as well would draw it twice.
    for (const Canvas* canvas : Canvas::Members())
        if (canvas->IsRoot()) Gather(canvas->GetGameObject(), canvas->WorldCamera());
    Submit(width, height);
}

// Walks depth first, adding an object before its children so that they lie above it. An inactive
// object ends the walk for everything below it, while a missing or disabled rectangle only leaves
// out the object's own drawing.
void CanvasRenderer::Gather(const GameObject& object, const Camera* camera) {
    if (!object.ActiveSelf()) return;
    // A nested canvas changes the camera for its own subtree; the parameter is a copy, so siblings
    // keep the parent's.
    if (const auto* own = object.GetComponent<Canvas>()) camera = own->WorldCamera();
    if (const auto* rect = object.GetComponent<RectTransform>(); rect && rect->IsActiveAndEnabled())
        AddElement(*rect, camera);
    for (const Transform* child : object.GetTransform().Children()) Gather(child->GetGameObject(), camera);
}

// Projects three corners of the rectangle and takes the two edges between them, which carries
// rotation and scale into the quad. Whatever the element shows is then added from back to front:
// graphic, text, caption.
void CanvasRenderer::AddElement(const RectTransform& rect, const Camera* camera) {
    const Rect area = rect.GetRect();
    if (area.Size.x <= 0.0f || area.Size.y <= 0.0f) return;
    const Transform& transform = rect.GetTransform();
    Quad quad;
    quad.Origin = Screen(camera, transform, area.Min.x, area.Min.y);
    quad.AxisX = Screen(camera, transform, area.Max().x, area.Min.y) - quad.Origin;
    quad.AxisY = Screen(camera, transform, area.Min.x, area.Max().y) - quad.Origin;
    // The scale is measured along the height: an element 100 units high that covers 150 pixels has
    // 1.5 pixels per unit, so its button sinks by 12 * 1.5 = 18 pixels.
    const float pixelsPerUnit = glm::length(quad.AxisY) / area.Size.y;
    // Written as a negation so that NaN is turned away as well as zero; the normalisation below
    // would divide by zero for an edge without length.
    if (!(pixelsPerUnit > 0.0f)) return;
    const auto* button = rect.GetComponent<Button>();
    // A disabled button counts as none, so its graphic is drawn plain, without shadow, sinking or
    // caption.
    if (button && !button->IsActiveAndEnabled()) button = nullptr;
    const Vector2 sink = -glm::normalize(quad.AxisY) * PRESS_DEPTH * pixelsPerUnit;
    // The graphic, text and caption all use this quad, so they sink together while the button is
    // held.
    const Quad face = button && button->IsHeld() ? Quad{quad.Origin + sink, quad.AxisX, quad.AxisY} : quad;
    if (const auto* graphic = rect.GetComponent<Graphic>(); graphic && graphic->IsActiveAndEnabled())
        AddGraphic(*graphic, button, face, sink, pixelsPerUnit);
    // The pixel size of 0 is a placeholder that both users below replace before asking for a
    // texture.
    const TextCache::Style fitted{0, static_cast<int>(glm::length(quad.AxisX)), Text::Alignment::Center, false};
    if (const auto* text = rect.GetComponent<Text>(); text && text->IsActiveAndEnabled()) {
        TextCache::Style style = fitted;
        style.PixelSize = Pixels(text->FontSize() * pixelsPerUnit);
        style.Alignment = text->GetAlignment();
        style.Bold = text->Bold();
        AddText(text, text->GetText(), style, face, text->GetColor());
    }
    if (button && !button->Caption().empty()) {
        TextCache::Style style = fitted;
        style.PixelSize = Pixels(button->FontSize() * pixelsPerUnit);
        style.Bold = true;
        AddText(button, button->Caption(), style, face, CAPTION_COLOUR);
    }
}

// A button at rest stands on its shadow; held, it has sunk into it and is darker.
void CanvasRenderer::AddGraphic(const Graphic& graphic, const Button* button, Quad face, Vector2 sink,
                                float pixelsPerUnit) {
    const float kind = graphic.Kind() == Graphic::Shape::Circle ? CIRCLE : ROUNDED;
    const float radius = graphic.CornerRadius() * pixelsPerUnit;
    Color colour = graphic.GetColor();
    // Halved before the shadow takes its colour, so the shadow fades with the face: an alpha of
    // 0.8 becomes 0.4 for both.
    if (button && !button->Interactable()) colour.a *= 0.5f;
    if (button && button->IsHeld())
        colour = Shaded(colour, HELD_SHADE);
    else if (button)
        AddShape({face.Origin + sink, face.AxisX, face.AxisY}, Shaded(colour, SHADOW_SHADE), radius, kind);
    // Pushed after the shadow, because with depth testing off the later quad lies on top.
    AddShape(face, colour, radius, kind);
}

// Callers describe a quad by a corner and its edges, while the shader wants its centre. The radius
// is in pixels and may be too large: the shader limits it to half of the shorter side.
void CanvasRenderer::AddShape(Quad quad, Color colour, float radius, float kind) {
    const Vector2 centre = quad.Origin + (quad.AxisX + quad.AxisY) * 0.5f;
    Push({centre, quad.AxisX, quad.AxisY, Rgba(colour), {radius, kind, 0.0f, 0.0f}}, _white);
}

// Texts stand upright on the screen, centred from top to bottom in their rectangle and on
// whole pixels, so they stay sharp.
void CanvasRenderer::AddText(const void* owner, const std::string& text, const TextCache::Style& style, Quad quad,
                             Color colour) {
    // The owner's address is passed along with the text and style to find the texture; when there
    // is none, nothing is drawn.
    const TextCache::Texture* texture = _texts.Get(owner, text, style);
    if (!texture) return;
    const Vector2 size{static_cast<float>(texture->Width), static_cast<float>(texture->Height)};
    const Vector2 box{glm::length(quad.AxisX), glm::length(quad.AxisY)};
    // A text wider than its box gives a negative margin here and hangs over both sides equally.
    float x = quad.Origin.x + (box.x - size.x) * 0.5f;
    if (style.Alignment == Text::Alignment::Left) x = quad.Origin.x;
    if (style.Alignment == Text::Alignment::Right) x = quad.Origin.x + box.x - size.x;
    // The corner is rounded, not the centre, because a texture of odd width has its centre on half
    // a pixel. For a box of 200 pixels at x 10 and a texture 101 wide, x is 59.5, the corner goes
    // to 60 and the centre to 110.5.
    const Vector2 corner{std::round(x), std::round(quad.Origin.y + (box.y - size.y) * 0.5f)};
    // The axes are exactly the texture's size, so one texel covers one pixel.
    Push({corner + size * 0.5f, {size.x, 0.0f}, {0.0f, size.y}, Rgba(colour), {0.0f, TEXT, 0.0f, 0.0f}}, texture->Id);
}

// Only the last run can grow. Sorting by texture would save draws but change what lies above what.
// Two shapes, a text and a shape give three runs, as (first, count): (0, 2), (2, 1) and (3, 1).
void CanvasRenderer::Push(const Instance& instance, GLuint texture) {
    if (_runs.empty() || _runs.back().Texture != texture) _runs.push_back({_items.size(), 0, texture});
    _items.push_back(instance);
    ++_runs.back().Count;
}

// Replaces the lists and submits on its own, so it must be called after Draw to lie over the
// canvases.
void CanvasRenderer::DrawNotice(const std::string& heading, const std::string& message, const std::string& footer,
                                int width, int height) {
    _items.clear();
    _runs.clear();
    const NoticeLayout layout = LayOutNotice(width, height);
    const float s = layout.Scale;
    // A black veil over the whole screen leaves 35% of the brightness of what was drawn before.
    AddShape(QuadOf({{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}}), {0.0f, 0.0f, 0.0f, 0.65f},
             0.0f, ROUNDED);
    AddShape(QuadOf(layout.Card), {0.20f, 0.09f, 0.10f, 0.97f}, 40.0f * s, ROUNDED);
    const auto style = [&](const Rect& r, float size, bool bold) {
        return TextCache::Style{Pixels(size * s), static_cast<int>(r.Size.x), Text::Alignment::Center, bold};
    };
    // The addresses of the caller's strings name the textures, so a caller should pass the same
    // string objects from frame to frame for them to be found again.
    AddText(&heading, heading, style(layout.Heading, 64.0f, true), QuadOf(layout.Heading), {1.0f, 0.62f, 0.55f, 1.0f});
    AddText(&message, message, style(layout.Message, 40.0f, false), QuadOf(layout.Message), {1.0f, 1.0f, 1.0f, 1.0f});
    AddText(&footer, footer, style(layout.Footer, 36.0f, false), QuadOf(layout.Footer), {0.75f, 0.75f, 0.78f, 1.0f});
    Submit(width, height);
}

// Shares the layout with DrawNotice, so the area returned matches the text drawn for the same
// screen size.
Rect CanvasRenderer::NoticeMessageArea(int width, int height) { return LayOutNotice(width, height).Message; }

void CanvasRenderer::DrawAds(const MobileAds& ads, int width, int height) {
    _items.clear();
    _runs.clear();
    // Without a screen to ask, one point counts as one pixel.
    const float density = ads.Screen() ? ads.Screen()->Density : 1.0f;
    for (const BannerView* banner : ads.Banners())
        if (banner->IsVisible()) AddBanner(*banner, ads.PlaceOf(*banner), density);
    // Added after the banners, so it covers them.
    if (const FullScreenAd* ad = ads.ShownAd())
        AddFullScreenAd(*ad, ads, {static_cast<float>(width), static_cast<float>(height)}, density);
    Submit(width, height);
}

// A light strip with its edge on top, the label at its left and its size in points beside it.
void CanvasRenderer::AddBanner(const BannerView& banner, const Rect& place, float density) {
    if (place.Size.x <= 0.0f || place.Size.y <= 0.0f) return;
    AddShape(QuadOf(place), BANNER_COLOUR, 0.0f, ROUNDED);
    // The line follows the density but keeps at least one pixel: a density of 2.625 gives 3.
    const float edge = std::max(1.0f, std::round(density));
    AddShape(QuadOf({{place.Min.x, place.Max().y - edge}, {place.Size.x, edge}}), BANNER_EDGE_COLOUR, 0.0f, ROUNDED);
    // Margins come from the height the label leaves over. A strip 100 pixels high gets a label 44
    // high and 123 wide with margins of 28, so the text starts 28 + 123 + 28 = 179 from the left.
    const float labelHeight = std::round(place.Size.y * BANNER_LABEL_HEIGHT);
    const float margin = std::round((place.Size.y - labelHeight) * 0.5f);
    const Rect label{{place.Min.x + margin, place.Min.y + margin},
                     {std::round(labelHeight * BANNER_LABEL_WIDTH), labelHeight}};
    AddTestLabel(BannerLabel, label);
    Write(_adTexts[BannerLine], "Test banner {} \u00d7 {}", banner.Size().Width, banner.Size().Height);
    const float textLeft = label.Max().x + margin;
    AddAdText(BannerLine, {{textLeft, place.Min.y}, {place.Max().x - margin - textLeft, place.Size.y}},
              place.Size.y * BANNER_TEXT_SIZE, false, BANNER_TEXT_COLOUR);
}

// Over the whole screen: the label in the top left corner, the close button in the top right,
// the kind of ad and its unit in the middle, and when it closes by itself at the bottom.
void CanvasRenderer::AddFullScreenAd(const FullScreenAd& ad, const MobileAds& ads, Vector2 screen, float density) {
    AddShape(QuadOf({{0.0f, 0.0f}, screen}), AD_COLOUR, 0.0f, ROUNDED);
    const float margin = std::round(AD_MARGIN * density);
    const float labelHeight = std::round(AD_LABEL_HEIGHT * density);
    // With y counted upwards, the top corner is found by taking the margin and the label's own
    // height from the screen's height.
    AddTestLabel(AdLabel, {{margin, screen.y - margin - labelHeight},
                           {std::round(labelHeight * BANNER_LABEL_WIDTH), labelHeight}});
    // The ad service decides this place; the button and its mark are only fitted to it.
    const Rect close = ads.CloseButtonPlace();
    AddShape(QuadOf(close), CLOSE_COLOUR, 0.0f, CIRCLE);
    Write(_adTexts[AdClose], "\u00d7");
    AddAdText(AdClose, close, close.Size.y * CLOSE_MARK_SIZE, true, CLOSE_MARK_COLOUR);

    // One line is twice the title's height, and the title stands on the middle of the screen with
    // the unit below it. At density 2 a line is 120 pixels: the card reaches from 180 below the
    // middle to 240 above it, leaving 60 under the unit and 120 over the title.
    const float line = std::round(2.0f * AD_TITLE_SIZE * density);
    const float middle = std::round(screen.y * 0.5f);
    AddShape(QuadOf({{2.0f * margin, middle - 1.5f * line}, {screen.x - 4.0f * margin, 3.5f * line}}), AD_CARD_COLOUR,
             margin, ROUNDED);
    Write(_adTexts[AdTitle], "Test {}", ad.Format() == AdFormat::Rewarded ? "rewarded ad" : "interstitial");
    AddAdText(AdTitle, {{margin, middle}, {screen.x - 2.0f * margin, line}}, AD_TITLE_SIZE * density, true,
              AD_TITLE_COLOUR);
    Write(_adTexts[AdUnit], "Ad unit {}", ad.AdUnitId());
    AddAdText(AdUnit, {{margin, middle - line}, {screen.x - 2.0f * margin, line}}, AD_TEXT_SIZE * density, false,
              AD_TEXT_COLOUR);
    // Rounding up shows 1 until the time has run out, and the text changes only once a second.
    Write(_adTexts[AdCountdown], "Closes by itself in {} s", static_cast<int>(std::ceil(ads.ShownAdTimeLeft())));
    AddAdText(AdCountdown, {{margin, margin}, {screen.x - 2.0f * margin, line}}, AD_TEXT_SIZE * density, false,
              AD_TEXT_COLOUR);
}

void CanvasRenderer::AddTestLabel(AdText text, const Rect& place) {
    AddShape(QuadOf(place), LABEL_COLOUR, place.Size.y * 0.2f, ROUNDED);
    Write(_adTexts[text], "Test Ad");
    AddAdText(text, place, place.Size.y * LABEL_TEXT_SIZE, true, LABEL_TEXT_COLOUR);
}

// The slot must have been written just before, since its text is read here; its address serves as
// the owner for the texture.
void CanvasRenderer::AddAdText(AdText text, const Rect& place, float pixelSize, bool bold, Color colour) {
    const TextCache::Style style{Pixels(pixelSize), static_cast<int>(place.Size.x), Text::Alignment::Center, bold};
    AddText(&_adTexts[text], _adTexts[text], style, QuadOf(place), colour);
}

void CanvasRenderer::Submit(int width, int height) {
    // Reset before the early return, so an empty frame reports no draws instead of the last
    // frame's.
    _drawCalls = 0;
    if (_items.empty()) return;
    // The whole list goes up once, and the runs below are ranges within it.
    _instances.Upload(_items.data(), _items.size() * sizeof(Instance));
    glViewport(0, 0, width, height);
    // The quads share one depth, so their order alone must decide what is on top.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // Bound before the loop because the attribute pointers set there are stored in the bound
    // vertex array.
    _inputs.Bind();
    constexpr std::size_t stride = sizeof(Instance);
    for (const Run& run : _runs) {
        // Without a base instance in the common subset, each run points the attributes at its own instances.
        const std::size_t first = run.First * stride;
        // These inputs advance once per instance, while the corner advances per vertex. A run that
        // begins at item 3 starts reading three strides into the buffer.
        _instances.Attribute(CENTRE, 2, stride, first + offsetof(Instance, Centre), true);
        _instances.Attribute(AXIS_X, 2, stride, first + offsetof(Instance, AxisX), true);
        _instances.Attribute(AXIS_Y, 2, stride, first + offsetof(Instance, AxisY), true);
        _instances.Attribute(COLOR, 4, stride, first + offsetof(Instance, Colour), true);
        _instances.Attribute(SHAPE, 4, stride, first + offsetof(Instance, Shape), true);
        glBindTexture(GL_TEXTURE_2D, run.Texture);
        glDrawArraysInstanced(GL_TRIANGLES, 0, UnitSquare::CORNER_COUNT, static_cast<GLsizei>(run.Count));
        ++_drawCalls;
    }
    VertexArray::Unbind();
    // Puts back the depth test and turns blending off for whatever draws next; the viewport, the
    // program and the last texture stay as set here.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
