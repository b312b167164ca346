#pragma once
// The UI toolkit in one include: canvas and rect transforms, graphics (Image, RawImage, Text),
// controls (Button, Toggle, Slider, InputField), pointer events and EventTrigger, canvas groups, the
// event system and the immediate-mode GUI.
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_event.h"

namespace oto {

// Registers every UI component, its fields and the UI records (Rect, ColorBlock) with the registry.
// Idempotent; registers the core types first if they are not yet.
void registerUiTypes();

}  // namespace oto
