#pragma once
// Small node helpers of the account screens: a row's avatar picture, texts and button
// found by their row paths, and a canvas group that shows or hides an area.
#include <string_view>

#include "platform/engine/node.h"

namespace online {

// The picture of an avatar address ("07.png"), or of `number` without one.
void SetRowAvatar(engine::Node& row, std::string_view image_path, std::string_view avatar_text, int number);
void SetRowText(engine::Node& row, std::string_view path, std::string_view text);
void SetRowButton(engine::Node& row, std::string_view path, bool interactable);
// Shown: opaque and taking touches; hidden: transparent and letting them through.
void ShowGroup(const engine::NodeRef& group, bool shown);

}  // namespace online
