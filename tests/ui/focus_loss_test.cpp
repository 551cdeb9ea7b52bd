// The window losing the focus while the mouse is held: the press ends without a click,
// and the first tap after coming back is a tap.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/engine/window_input.h"
#include "platform/gfx/event_translator.h"
#include "tests/ui/ui_fixture.h"

namespace ui_test {
namespace {

// The fields not set here stay zero. Positions are cut to whole pixels, which does no harm at the
// centre of a widget.
SDL_Event Mouse(Uint32 type, glm::vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  return e;
}

SDL_Event Focus(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

glm::vec2 Centre(const engine::Node& n) {
  const gfx::Rect r = n.ScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Sends SDL events through the translator into the engine's input, the way a window would, and
// runs a frame after each one so that its effect can be seen before the next arrives.
TEST(FocusLossTest, APressHeldWhileTheFocusGoesIsCancelledAndTheNextTapCounts) {
  testkit::Driver d(Options("Widgets"));
  d.Frames(1);
  auto* clicks = d.Find("Screen")->Get<Clicks>();
  gfx::EventTranslator translator;
  engine::WindowInput input(d.engine());

  translator.Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, Centre(*d.Find("Play"))), input);
  d.Frames(1);
  // Without a press that is really held, the checks after the focus loss would prove nothing.
  ASSERT_TRUE(d.engine().input().pointer_down());
  // No button-up event is sent for the first press, so the focus loss alone has to end it.
  translator.Dispatch(Focus(SDL_WINDOWEVENT_FOCUS_LOST), input);
  d.Frames(1);
  EXPECT_FALSE(d.engine().input().pointer_down()) << "the press ends with the focus";
  EXPECT_EQ(d.engine().input().phase(), engine::PointerPhase::Canceled);
  translator.Dispatch(Focus(SDL_WINDOWEVENT_FOCUS_GAINED), input);
  d.Frames(1);

  const glm::vec2 under = Centre(*d.Find("Under"));
  translator.Dispatch(Mouse(SDL_MOUSEBUTTONDOWN, under), input);
  d.Frames(1);
  // If the old press were still held, this button-down would not start a new one.
  EXPECT_EQ(d.engine().input().phase(), engine::PointerPhase::Began) << "a new press, not a move";
  translator.Dispatch(Mouse(SDL_MOUSEBUTTONUP, under), input);
  d.Frames(1);
  // The log covers the whole test, so a late click on Play would show up here as a second entry.
  EXPECT_EQ(clicks->log, (std::vector<std::string>{"click under"})) << "no click for the cancelled press";
}

}  // namespace
}  // namespace ui_test
