#pragma once
// The content scale factor of the default 960 x 640 window, at which the levels and screens were
// laid out. Sizes the game measures in unscaled image units are taken at this factor, so that a
// level plays, and a screen looks, the same in a window of any size.
inline constexpr float kLayoutContentScale = 32.f / 15.f;
