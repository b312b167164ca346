#pragma once
// The title of a showcase run (every tenth), on its template: the run's opening line starts with it.
#include <string>

#include "platform/core/component.h"

namespace oto {

class CheckpointShowcase : public Component {
  public:
    std::string title;  // text key of the showcase's title ("cp.show_tour")
};

}  // namespace oto
