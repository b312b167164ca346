#pragma once
// The star picture under an object numbered from 0: object "N" shows the stars stored at "p_" + N,
// with no shift of the number (LevelStar under button "N" shows "p_" + N−1).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

class Image;
class Sprite;

class LevelStars : public Component {
  public:
    Ref<Image> theImage;                           // set with the scene
    std::string lvl;                               // "p_" + i
    std::string levelName;                         // the parent's name
    std::vector<std::shared_ptr<Sprite>> starTex;  // pictures for 0, 1, 2 and 3 stars
    int i = 0;                                     // the parent's number (0 when the name is not a number)
    int str_i = 0;                                 // the star count read

    void Start() override;
};

}  // namespace oto
