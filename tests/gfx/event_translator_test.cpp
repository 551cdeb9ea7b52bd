/*
 * Feeds hand-built SDL events through an EventTranslator and compares the calls it makes on a
 * WindowEvents listener with an expected list of short strings. Translate makes a fresh translator
 * and Recorder for each run, so a held pointer or a pause carries over between events of one run
 * but not between tests. Comparing the whole list checks order and silence together: an event that
 * must be ignored would show up as an extra line.
 */
#include "platform/gfx/event_translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gfx {
namespace {

// Writes every call as one short line.
class Recorder final : public WindowEvents {
 public:
  void OnPointerDown(float x, float y) override { Add("down", x, y); }
  void OnPointerMove(float x, float y) override { Add("move", x, y); }
  void OnPointerUp(float x, float y) override { Add("up", x, y); }
  void OnPointerCancel() override { calls.push_back("cancel"); }
  void OnBack() override { calls.push_back("back"); }
  void OnTextInput(std::string_view utf8) override { calls.push_back("text " + std::string(utf8)); }
  void OnEditKey(EditKey key) override { calls.push_back(key == EditKey::Enter ? "enter" : "backspace"); }
  void OnResize(Size s) override { calls.push_back("resize " + std::to_string(s.w) + "x" + std::to_string(s.h)); }
  void OnFocus(bool gained) override { calls.push_back(gained ? "focus" : "blur"); }
  void OnPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnQuit() override { calls.push_back("quit"); }
  std::vector<std::string> calls;

 private:
  // The casts drop any fraction, so the expected lines hold whole numbers: 10 at scale 2 is
  // written as 20.
  void Add(const char* what, float x, float y) {
    calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
};

// SDL_Event is a union whose type says which member is valid, so each helper fills the member that
// belongs to its type.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// A repeat other than 0 marks a key-down that comes from holding the key.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// For a size change a and b are the new width and height; the other window events used here leave
// them at 0.
SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

std::vector<std::string> Translate(const std::vector<SDL_Event>& events, float scale = 1) {
  EventTranslator translator;
  translator.SetPointerScale(scale, scale);
  Recorder recorder;
  for (const SDL_Event& e : events) translator.Dispatch(e, recorder);
  return recorder.calls;
}

TEST(EventTranslator, MouseActsAsOneFingerInCanvasPixels) {
  // At scale 2 the press at 10,20 arrives as 20,40. The motions before the press and after the
  // release give no call, since no button is held, and neither does the right button.
  const auto calls = Translate({Motion(1, 1), Button(SDL_MOUSEBUTTONDOWN, 10, 20), Motion(15, 25),
                                Button(SDL_MOUSEBUTTONUP, 16, 26), Motion(30, 30),
                                Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)},
                               2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"down 20,40", "move 30,50", "up 32,52"}));
}

TEST(EventTranslator, KeysBecomeBackAndEditing) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text sits in a fixed array inside the event, so the copy is bounded and zero-terminated.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "Ж");
  // A repeated Escape adds no second back, while a repeated Backspace deletes again. The plain
  // letter key gives nothing: typed text comes through SDL_TEXTINPUT.
  const auto calls = Translate({Key(SDLK_ESCAPE), Key(SDLK_ESCAPE, 1), Key(SDLK_AC_BACK), Key(SDLK_BACKSPACE),
                                Key(SDLK_BACKSPACE, 1), Key(SDLK_RETURN), Key(SDLK_a), text});
  EXPECT_EQ(calls, (std::vector<std::string>{"back", "back", "backspace", "backspace", "enter", "text Ж"}));
}

TEST(EventTranslator, WindowChangesAndQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Sizes are scaled like pointers, 300x400 to 600x800. Only the RESTORED that follows MINIMIZED
  // gives a resume.
  const auto calls = Translate({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 400),
                                WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                                WindowEvent(SDL_WINDOWEVENT_RESTORED),  // from maximised: no resume
                                WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED), quit},
                               2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"resize 600x800", "blur", "focus", "pause", "resume", "quit"}));
}

TEST(EventTranslator, LosingFocusEndsAHeldPointer) {
  // The cancel must come before the blur, and the later motion and release stay silent because the
  // pointer is no longer held.
  const auto calls = Translate({Button(SDL_MOUSEBUTTONDOWN, 1, 1), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Motion(2, 2),
                                Button(SDL_MOUSEBUTTONUP, 3, 3)});
  EXPECT_EQ(calls, (std::vector<std::string>{"down 1,1", "cancel", "blur"}));
}

}  // namespace
}  // namespace gfx
