// Apart from globals.cpp so that the parsers' fuzz targets, which use the flags, need no engine.
#include "platform/engine/engine.h"
#include "shell/globals.h"

void Globals::ClearScrollView(engine::Node& content) {
  for (const auto& child : content.children()) content.engine().Destroy(*child);
}
