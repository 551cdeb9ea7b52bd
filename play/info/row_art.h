#pragma once
// The picture of a score-card row: a strip of dice showing what the row asks for.
#include <string>

#include "sim/client/row_picture.h"

namespace play {

// "images/rows/full_house" and the like; empty for RowPicture::None.
std::string RowArt(RowPicture picture);

}  // namespace play
