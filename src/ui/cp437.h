#pragma once
// Code page 437 characters that the game prints. Texts are byte strings in code page 437;
// write "\x9c" "20" rather than "\x9c20", which C++ would read as one escape.
namespace cardvale::cp437 {

inline constexpr char kPound = '\x9c';
inline constexpr char kLightShade = '\xb0';
inline constexpr char kFrameSide = '\xba';         // ║
inline constexpr char kFrameTopRight = '\xbb';     // ╗
inline constexpr char kFrameBottomRight = '\xbc';  // ╝
inline constexpr char kFrameBottomLeft = '\xc8';   // ╚
inline constexpr char kFrameTopLeft = '\xc9';      // ╔
inline constexpr char kFrameBar = '\xcd';          // ═

}  // namespace cardvale::cp437
