/*
 * Passes text to and from SDL's clipboard, copying it each way.
 */
#include "platform/services/clipboard.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace services {

bool SdlClipboard::SetText(std::string_view text) {
  // A view need not end in a null character, which SDL relies on; the copy does.
  const std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) {
    core::log::Warning("services", std::string("Clipboard refused the text: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string copy(text);
  // SDL allocated this text, so SDL must free it, after the copy.
  SDL_free(text);
  return copy;
}

}  // namespace services
