#pragma once
// The README's picture lines, `![alt text](docs/picture.svg)`, written from the pictures as the
// screenshot tool draws them, so that the alt texts say what the pictures show.
#include <string>
#include <string_view>

namespace cardvale {

// The README with the line that shows the picture at the link given its new alt text. Throws
// std::runtime_error when no line shows that picture.
std::string withPictureAlt(std::string_view readme, std::string_view link, std::string_view alt);

}  // namespace cardvale
