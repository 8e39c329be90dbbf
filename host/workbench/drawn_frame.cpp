#include "host/workbench/drawn_frame.h"

#include "host/text/base64_text.h"

namespace gaugehost {

void DrawnFrame::Update(std::optional<Picture> picture, const char* what, const std::string& error)
{
    // A draw that failed is a draw too: a page waiting for the next frame
    // is told of the error in it.
    ++draws_;
    if (picture) {
        tiles_.Update(std::move(*picture), draws_);
        drawError_.clear();
    } else {
        drawError_ = std::string("cannot draw ") + what + ": " + error;
    }
}

nlohmann::ordered_json DrawnFrame::ChangesSince(uint64_t since)
{
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (const PictureTiles::Tile& tile : tiles_.ChangedSince(since, draws_)) {
        tiles.push_back({{"x", tile.Rect.X},
                         {"y", tile.Rect.Y},
                         {"width", tile.Rect.Width},
                         {"height", tile.Rect.Height},
                         {"png", Base64Text(*tile.Png)}});
    }
    return {{"draw", draws_}, {"width", tiles_.Width()}, {"height", tiles_.Height()}, {"tiles", std::move(tiles)}};
}

} // namespace gaugehost
