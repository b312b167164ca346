"""Building blocks of the game's screens: rect transforms, images, labels, buttons, panels and the
wiring records that buttons carry. Every screen is laid out on the 1920 x 1080 reference canvas
(landscape); canvases "Expand" to the screen: the whole reference rectangle always fits, so a wider
phone (20:9, 21:9) gets more room at the sides, a 4:3 tablet more room above and below, and no
screen is ever narrower than 1920 or shorter than 1080 reference pixels.

Sizes here are reference pixels. Touch targets are never smaller than MIN_TOUCH on a side, and no
text is smaller than MIN_TEXT (the checks in tests/content/scenes hold the shipped files to both).
"""

# ---- palette (hex) ---------------------------------------------------------------------------------
NAVY = "#14213D"
NAVY_LIGHT = "#1F3158"
NAVY_DARK = "#0C1529"
ORANGE = "#FCA311"
GREY = "#E5E5E5"
WHITE = "#FFFFFF"
GREEN = "#2EC4B6"
RED = "#E63946"
CYAN = "#00B4D8"
CLEAR = "#00000000"

MIN_TOUCH = 120  # reference px: the smallest side of anything a finger presses
MIN_TEXT = 28  # reference px: the smallest font size

UI_DIR = "textures/ui"


def alpha(hex_colour, a):
    """'#RRGGBB' with an alpha of a (0..1) as '#RRGGBBAA'."""
    return "%s%02X" % (hex_colour[:7], int(round(a * 255)))


def sprite(name):
    return "%s/%s.png" % (UI_DIR, name)


# The sprites drawn as Sliced images, with their borders (left, bottom, right, top, in sprite px; each
# is one reference px on screen and only the middle stretches). tools/ui_art draws every curve of these
# inside the border. A rectangle smaller than both borders of an axis squeezes its corners, so
# `sliced` refuses one.
SLICE = {
    "panel": (48, 48, 48, 48),  # the navy panel behind every card
    "panel_white": (48, 48, 48, 48),  # the same outline in white, for panels of another colour
    "rounded_white": (32, 32, 32, 32),  # a flat rounded card or badge, tinted
    "button_white": (32, 32, 32, 32),  # a coloured button: face on a lip 10 px deep, tinted
    "level_button": (72, 72, 72, 72),  # the navy tile, when it is not square
    "select_box": (64, 64, 64, 64),  # the orange frame round the chosen control scheme
    "time_bar_bg": (32, 0, 32, 0),  # pill tracks: round ends, drawn at their own height
    "slider_bg": (32, 0, 32, 0),
    "slider_fill": (32, 0, 32, 0),
}
LIP = 10  # reference px: depth of button_white's lip; its face sits this much above the bottom


def sliced(sprite_name, size, color=None, raycast=True):
    """The Image of a sliced sprite stretched over a `size` rectangle (asserts the corners fit)."""
    left, bottom, right, top = SLICE[sprite_name]
    w, h = size
    assert w >= left + right and h >= bottom + top, \
        "a %gx%g %s squeezes its %s border" % (w, h, sprite_name, SLICE[sprite_name])
    return image(sprite_name, color, raycast, imageType="Sliced", border=[left, bottom, right, top])


# ---- transforms ------------------------------------------------------------------------------------
# Anchor points by name: where on the parent a fixed-size element is pinned. The pivot follows the
# anchor, so a position is the offset of the element's matching corner or edge from the parent's.
ANCHORS = {
    "center": (0.5, 0.5),
    "top": (0.5, 1.0),
    "bottom": (0.5, 0.0),
    "left": (0.0, 0.5),
    "right": (1.0, 0.5),
    "top_left": (0.0, 1.0),
    "top_right": (1.0, 1.0),
    "bottom_left": (0.0, 0.0),
    "bottom_right": (1.0, 0.0),
}


def rect(pos=(0, 0), size=(100, 100), anchor="center", pivot=None, rotation=None):
    """A fixed-size element pinned to one point of its parent."""
    a = ANCHORS[anchor] if isinstance(anchor, str) else tuple(anchor)
    p = a if pivot is None else pivot
    t = {"type": "RectTransform", "anchorMin": list(a), "anchorMax": list(a), "pivot": list(p),
         "anchoredPosition": [pos[0], pos[1]], "sizeDelta": [size[0], size[1]]}
    if rotation is not None:
        t["rotation"] = [0, 0, rotation]
    return t


def stretch(inset=0):
    """An element covering its parent, `inset` reference px in from every edge."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [-2 * inset, -2 * inset]}


def size_of(transform):
    return transform["sizeDelta"]


# ---- components ------------------------------------------------------------------------------------
def image(sprite_name=None, color=None, raycast=True, preserve=False, **extra):
    c = {"type": "Image"}
    if sprite_name:
        c["sprite"] = sprite(sprite_name)
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    if preserve:
        c["preserveAspect"] = True
    c.update(extra)
    return c


def text(key, size=36, color=WHITE, align="MiddleCenter", bold=False, wrap=True, literal=False):
    """A label's components: its Text and the UILocalization that puts the text of `key` (a key of
    the tables in assets/Localization/, English and Turkish) on it in the player's language. With
    `literal`, `key` is the text itself and nothing translates it: only for what carries no words,
    a number the code fills in or a single glyph."""
    assert size >= MIN_TEXT, "text %r is %d px, below the %d px floor" % (key, size, MIN_TEXT)
    c = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if literal:
        c["text"] = key
    if bold:
        c["fontStyle"] = "Bold"
    if not wrap:
        c["horizontalOverflow"] = "Overflow"
    return [c] if literal else [c, {"type": "UILocalization", "Key": key}]


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def scene_opener(button_path, build_index=0):
    """(components, clicks) of a button that opens a scene of the build list (the main menu unless
    told otherwise): a SceneButton on the button itself, which its click calls."""
    c = {"type": "SceneButton"}
    if build_index:
        c["buildIndex"] = build_index
    return [c], [call(button_path, "SceneButton", "Open")]


def button_component(clicks=None, presses=None, releases=None, **extra):
    c = {"type": "Button"}
    if clicks:
        c["onClickCalls"] = clicks
    if presses:
        c["onPressCalls"] = presses
    if releases:
        c["onReleaseCalls"] = releases
    c.update(extra)
    return c


# ---- objects ---------------------------------------------------------------------------------------
def node(name, transform=None, components=None, children=None, active=True, tag=None, note=None):
    o = {"name": name}
    if note:
        o["_note"] = note
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if transform is not None:
        o["transform"] = transform
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, key, transform, size=36, color=WHITE, align="MiddleCenter", bold=False, active=True,
          wrap=True, literal=False):
    """A text element showing the text of `key` (see `text`)."""
    return node(name, transform, text(key, size, color, align, bold, wrap, literal), active=active)


def picture(name, sprite_name, transform, color=None, active=True, preserve=True):
    return node(name, transform, [image(sprite_name, color, raycast=False, preserve=preserve)], active=active)


def check_touch(name, transform):
    w, h = size_of(transform)
    assert w >= MIN_TOUCH and h >= MIN_TOUCH, "%s is %gx%g, below %d px" % (name, w, h, MIN_TOUCH)


def button(name, transform, sprite_name=None, color=None, clicks=None, presses=None, releases=None,
           caption=None, caption_size=36, caption_color=WHITE, icon=None, icon_size=None, children=None,
           active=True, tag=None, extra=None, components=None):
    """A pressable element: its own image is the hit area (and the tinted graphic; sliced when its
    sprite is one of SLICE and the element is not square); an optional icon and caption sit on it
    without catching the pointer. `components` go before the Button (what its calls reach)."""
    check_touch(name, transform)
    w, h = size_of(transform)
    if sprite_name in SLICE and w != h:
        graphic = sliced(sprite_name, (w, h), color)
    else:
        graphic = image(sprite_name, color)
    kids = []
    if icon:
        s = icon_size or (min(w, h) * 0.62,) * 2
        oy = (h * 0.12) if caption else 0
        kids.append(picture("Icon", icon, rect((0, oy), s)))
    if caption:
        if icon:
            t = rect((0, 14), (w - 16, caption_size * 1.4), anchor="bottom")
        else:
            t = stretch(8)
        kids.append(label("Label", caption, t, caption_size, caption_color, bold=True))
    kids += children or []
    return node(name, transform, [graphic] + (components or []) +
                [button_component(clicks, presses, releases, **(extra or {}))], kids, active=active, tag=tag)


def shade(colour, f=0.72):
    """The colour darkened to f of its brightness (the lip under a flat button)."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def icon_button(name, transform, sprite_name, clicks=None, caption=None, caption_size=30, presses=None,
                releases=None, children=None, active=True, tag=None, caption_color=GREY):
    """A self-contained round or square sprite button (the art carries its own base), with an optional
    caption under it."""
    kids = list(children or [])
    if caption:
        w, h = size_of(transform)
        kids.append(label("Caption", caption, rect((0, -6), (max(w + 60, 200), caption_size * 1.4), anchor="bottom",
                                                   pivot=(0.5, 1)), caption_size, caption_color, bold=True))
    return button(name, transform, sprite_name, clicks=clicks, presses=presses, releases=releases, children=kids,
                  active=active, tag=tag)


def pill(name, transform, caption, clicks, color=ORANGE, caption_color=NAVY, icon=None, caption_size=40,
         components=None):
    """A wide button in a strong colour: a rounded slab with its darker lip along the bottom (one
    sliced white sprite in the button's colour), an optional round icon on its left and a bold
    caption. `components` go before the Button (what its calls reach)."""
    check_touch(name, transform)
    w, h = size_of(transform)
    # The face runs from 6 px below the top to LIP + 8 px above the bottom; the content is centred on it.
    lift = (LIP + 8 - 6) / 2
    face_h = h - LIP - 14
    kids = []
    if icon:
        s = min(h * 0.7, face_h - 16)
        pad = (face_h - s) / 2 + 6
        kids.append(picture("Icon", icon, rect((pad, lift), (s, s), anchor="left")))
        kids.append(label("Label", caption, rect((pad + s, lift), (w - s - 2 * pad - 12, face_h), anchor="left"),
                          caption_size, caption_color, bold=True))
    else:
        kids.append(label("Label", caption, rect((0, lift), (w - 40, face_h)), caption_size, caption_color,
                          bold=True))
    return node(name, transform, [sliced("button_white", (w, h), color)] + (components or []) +
                [button_component(clicks)], kids)


def badge(name, transform, caption, color=RED, caption_color=WHITE, size=28):
    """A small rounded tag with a word on it (not pressable)."""
    return node(name, transform, [sliced("rounded_white", size_of(transform), color, raycast=False)],
                [label("Label", caption, rect((0, 0), (size_of(transform)[0] - 12, size * 1.3)), size, caption_color,
                       bold=True)])


def panel_box(name, transform, color=None, active=True, children=None):
    """A rounded panel stretched over `transform`: the navy panel, or the white one in `color`."""
    sprite_name = "panel_white" if color else "panel"
    return node(name, transform, [sliced(sprite_name, size_of(transform), color, raycast=False)], children,
                active=active)


def dim_layer(name="Dim", a=0.7):
    """Full-screen shade behind a panel; it catches the pointer, so nothing behind can be pressed."""
    return node(name, stretch(), [image("white", alpha(NAVY_DARK, a))])


def card(name, size, pos=(0, 0)):
    """A panel's backing: the rounded, slightly see-through navy panel. It catches the pointer, so a
    tap between its buttons does not reach what is behind it."""
    return node(name, rect(pos, size), [sliced("panel", size)])


def star_row(name, count_on, star_size, gap, pos=(0, 0), active=True, anchor="center"):
    """Three stars side by side, the first `count_on` lit."""
    kids = []
    for i in range(3):
        x = (i - 1) * (star_size + gap)
        kids.append(picture("Star%d" % (i + 1), "star_on" if i < count_on else "star_off",
                            rect((x, 0), (star_size, star_size))))
    width = 3 * star_size + 2 * gap
    return node(name, rect(pos, (width, star_size), anchor=anchor), None, kids, active=active)


def slider_object(name, path, width, value, calls=None):
    """A slider 120 px tall (the whole strip is the touch target) with a thin track, an orange fill and
    a round handle. Track and fill are drawn at their sprites' height (64 px, the pill 26 px of it), so
    their ends stay round however long they are; the fill starts where the track does and ends under
    the handle."""
    c = {"type": "Slider", "minValue": 0, "maxValue": 1, "value": value,
         "fillRect": path + "/FillArea/Fill", "handleRect": path + "/HandleArea/Handle"}
    if calls:
        c["onValueChangedCalls"] = calls
    return node(name, rect((0, 0), (width, 120)), [image(None, CLEAR), c], [
        node("Background", rect((0, 0), (width, 64)), [sliced("slider_bg", (width, 64), raycast=False)]),
        node("FillArea", rect((0, 0), (width, 64)), None, [
            node("Fill", stretch(), [image("slider_fill", raycast=False, imageType="Sliced",
                                           border=list(SLICE["slider_fill"]))])]),
        node("HandleArea", rect((0, 0), (width - 80, 90)), None, [node("Handle", rect((0, 0), (90, 90)),
                                                                       [image("slider_handle", raycast=False)])]),
    ])


def canvas(children, sort_order=0, extra_components=None):
    comps = [{"type": "Canvas", "referenceResolution": [1920, 1080], "screenMatchMode": "Expand",
              "sortOrder": sort_order}]
    comps += extra_components or []
    return node("Canvas", {"type": "RectTransform"}, comps, children)


def loading_panel(name, extra_components=None, tip=None):
    """The screen shown while the next scene loads: the scene dimmed, and on the right half (the
    medium-rectangle ad that comes up with it takes the bottom left) the logo, a title and a tip
    (the tip's text key)."""
    column = [
        picture("Logo", "logo", rect((0, 200), (240, 240))),
        label("Title", "loading.title", rect((0, 10), (800, 100)), 72, WHITE, bold=True),
    ]
    if tip:
        column.append(label("Tip", tip, rect((0, -130), (760, 130)), 34, GREY))
    kids = [node("Shade", stretch(), [image("white", alpha(NAVY_DARK, 0.95))]),
            node("Column", rect((430, -40), (800, 700)), None, column)]
    return node(name, stretch(), [image(None, CLEAR)] + (extra_components or []), kids, active=False)
