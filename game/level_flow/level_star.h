#pragma once
// The star picture under a parking level button "N": the stars of level N (result key "p_" + N−1),
// read once when the selection scene starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

class Image;
class Sprite;

class LevelStar : public Component {
  public:
    Ref<Image> theImage;                           // this object's own image, taken at start
    std::string levelName;                         // the parent button's name
    std::string lvl;                               // "p_" + i
    int i = 0;                                     // this level's own index: the button's number − 1
    std::vector<std::shared_ptr<Sprite>> starTex;  // pictures for 0, 1, 2 and 3 stars

    void Start() override;
};

// Shows starTex[stars] on `image`. A count with no picture (a damaged store, a short list) logs an
// error naming `owner` and keeps the picture the scene gave; it never reads past the list.
void showStars(const Component& owner, Image* image, const std::vector<std::shared_ptr<Sprite>>& starTex,
               int stars);

}  // namespace oto
