#pragma once
// CamBackgraund: the main camera's background colour drifts through a list of colours, one step
// every `speed` seconds (a soft colour cycle behind a menu or garage).
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace oto {

class CamBackgraund : public Component {
  public:
    std::vector<Color> m_Colors;
    float speed = 1.0f;      // seconds per colour change, > 0
    int index = 0;           // the colour blended from
    int nextIndex = 0;       // the colour blended to
    float startTime = 0.0f;  // game time the current blend began, seconds
    float progress = 0.0f;   // 0..1 through the current blend

    void Start() override;
    void Update() override;
};

}  // namespace oto
