"""The driving screen of the "Parking" scene: the in-car panel (button_ic) with its controls, the
time bar and the rear-view mirror, and the finish, failure, pause and loading panels.

Layout on the 1920 x 1080 reference canvas (which always fits the screen: wider phones add room at
the sides, 4:3 tablets above and below):
- bottom left: the steering wheel, drawn by `steer` in a square a quarter of the screen width wide
  (its rectangle is fixed by the wheel itself), or the arrow buttons, or a tilt hint;
- bottom right: gas at the edge, the brake pedal left of it, the handbrake above them, D/R or the
  manual gear lever left of the brake;
- top centre: the time bar, the mirror below it; top right: pause and camera;
- top left: indicators and hazards, wipers and horn, in two rows of three.
Everything pressable is at least 120 x 120 reference px. The wheel's square reaches up to 480 px
(16:9) or 600 px (21:9) from the bottom left corner, so nothing else is placed there.
"""
from ui_common import (CLEAR, button_component, GREEN, GREY, NAVY, NAVY_DARK, NAVY_LIGHT, ORANGE, RED, WHITE, alpha, button,
                       call, canvas, card, dim_layer, image, label, loading_panel, node, panel_box, picture, pill,
                       rect, slider_object, sliced, star_row, stretch)

CAR = "Car_0 (1)"
PANEL = "Canvas"  # the object with button_ic
GM = "GameManager"
UI = "UIManager"
DRAG = "Canvas/Control/DragArea"

# Lever slots, bottom to top, in the gearbox's slot order: reverse, neutral, gears 1-5.
GEAR_SLOTS = ["R", "N", "1", "2", "3", "4", "5"]
LEVER_HEIGHT = 660
LEVER_BUTTON = 130
SLOT_PITCH = 50


def ic(method):
    return [call(PANEL, "button_ic", method)]


def gm(method):
    return [call(GM, "GameManager", method)]


def uim(method, arg=None):
    return [call(UI, "GameUImanagement", method, arg)]


# ---- driving controls ------------------------------------------------------------------------------
def pedal(name, pos, size, sprite_name, press, release):
    return button(name, rect(pos, size, anchor="bottom_right"), sprite_name, presses=ic(press), releases=ic(release))


def gear_lever():
    """The manual lever: shift up at the top, shift down at the bottom, and between them a track with
    the seven knob slots (reverse at the bottom, fifth at the top)."""
    track_h = LEVER_HEIGHT - 2 * LEVER_BUTTON - 40
    slots, marks = [], []
    for i, g in enumerate(GEAR_SLOTS):
        y = (i - (len(GEAR_SLOTS) - 1) / 2) * SLOT_PITCH
        slots.append(node("Slot%d" % i, rect((18, y), (10, 10)), None, [
            label("Label", g, rect((-58, 0), (60, 46)), 30, RED if g == "R" else WHITE, bold=True, literal=True)]))
        marks.append(node("Mark%d" % i, rect((18, y), (26, 6)), [image("white", alpha(WHITE, 0.45), raycast=False)]))
    track = panel_box("Track", rect((0, 0), (150, track_h)), alpha(NAVY_DARK, 0.7), children=[
        node("Rail", rect((18, 0), (12, track_h - 30)), [image("white", alpha(WHITE, 0.25), raycast=False)]),
        *marks, *slots,
        node("Knob", rect((18, (1 - 3) * SLOT_PITCH), (60, 60)), [image("slider_handle", raycast=False)],
             tag="gearTopuz"),
    ])
    # The arrow pictures carry their own round base; turned a quarter, they point up and down.
    up = button("ShiftUp", rect((0, -LEVER_BUTTON / 2), (LEVER_BUTTON, LEVER_BUTTON), anchor="top", pivot=(0.5, 0.5),
                                rotation=90), "arrow_right", clicks=[call(CAR, "GearBox", "ShiftUp")])
    down = button("ShiftDown", rect((0, LEVER_BUTTON / 2), (LEVER_BUTTON, LEVER_BUTTON), anchor="bottom",
                                    pivot=(0.5, 0.5), rotation=-90), "arrow_right",
                  clicks=[call(CAR, "GearBox", "ShiftDown")])
    return node("GearLever", rect((-460, 40), (150, LEVER_HEIGHT), anchor="bottom_right"), None,
                [up, track, down], tag="manuelGear")


# The controls on the pedal side, mirrored onto the left edge when the wheel is on the right.
SIDE_CONTROLS = ["DragArea", "Gas", "Brake", "Handbrake", "D", "R", "GearLever"]


def side_control_paths():
    return ["Canvas/Control/" + n for n in SIDE_CONTROLS]


def gear_slot_paths():
    return ["Canvas/Control/GearLever/Track/Slot%d" % i for i in range(len(GEAR_SLOTS))]


def steering_groups():
    wheel = {"type": "steer", "maximumAngle": 500, "wheelTexture": "textures/ui/wheel.png"}
    left = node("SteerLeft", stretch(), [dict(wheel)])
    # The right layout's wheel sits on the right edge; the panel then mirrors SIDE_CONTROLS.
    right = node("SteerRight", stretch(), [dict(wheel, rightLayout=True)], active=False)
    arrows = node("Arrows", stretch(), [{"type": "ok_kontrol"}], [
        button("ArrowLeft", rect((40, 40), (230, 230), anchor="bottom_left"), "arrow_left",
               presses=ic("Sol"), releases=ic("Sol_Cek")),
        button("ArrowRight", rect((300, 40), (230, 230), anchor="bottom_left"), "arrow_right",
               presses=ic("Sag"), releases=ic("Sag_Cek")),
    ], active=False)
    tilt = node("Tilt", stretch(), [{"type": "tilt"}], [
        panel_box("Hint", rect((40, 40), (520, 96), anchor="bottom_left"), alpha(NAVY_DARK, 0.6), children=[
            label("Label", "hud.tilt_hint", stretch(12), 32, WHITE)]),
    ], active=False)
    return [left, right, arrows, tilt]


def control_group(drag_components):
    kids = [
        # The open road between the wheel and the pedals, below the mirror: a drag here swings the
        # chase camera. It lies under everything else, so every button wins over it, and it keeps off
        # the wheel's square so that steering never turns the camera as well.
        node("DragArea", {"type": "RectTransform", "anchorMin": [0.27, 0], "anchorMax": [0.66, 0.72],
                          "pivot": [0.5, 0.5], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
             [image(None, CLEAR)] + drag_components),
        *steering_groups(),
        pedal("Gas", (-40, 40), (180, 270), "pedal_gas", "Gaz", "Gaz_Cek"),
        pedal("Brake", (-245, 40), (190, 285), "pedal_brake", "Fren", "Fren_Cek"),
        pedal("Handbrake", (-150, 355), (170, 170), "handbrake", "El_Fren", "El_Fren_Cek"),
        button("D", rect((-470, 40), (150, 150), anchor="bottom_right"), "gear_d", clicks=ic("Vites_D"),
               tag="vitesd"),
        button("R", rect((-470, 40), (150, 150), anchor="bottom_right"), "gear_r", clicks=ic("Vites_R"),
               tag="vitesr"),
        gear_lever(),
        button("CamButton", rect((-164, -24), (124, 124), anchor="top_right"), "btn_camera",
               clicks=[call(DRAG, "MobileDrag", "NextCam")]),
        # The parking view from above, outside the camera button's cycle.
        button("TopViewButton", rect((-164, -164), (124, 124), anchor="top_right"), "btn_top_view", alpha(WHITE, 0.9),
               clicks=[call(DRAG, "MobileDrag", "TopDown")],
               children=[label("Caption", "hud.top_view", rect((0, -4), (170, 38), anchor="bottom", pivot=(0.5, 1)), 28,
                               WHITE, bold=True)]),
        sensor_bar(),
    ]
    return node("Control", stretch(), None, kids)


def sensor_bar():
    """The parking sensor's distance bar, left of the mirror: it fills as an obstacle closes in and
    shows only while something is within the sensor's range (ParkingSensor on the car)."""
    return node("Sensor", rect((-330, -96), (150, 64), anchor="top"), None, [
        node("Back", stretch(), [sliced("rounded_white", (150, 64), alpha(NAVY_DARK, 0.75), raycast=False)]),
        node("Fill", rect((0, 0), (130, 30)),
             [image("white", ORANGE, raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0)]),
    ], active=False)


OBJECTIVE = (640, 108)  # reference px: the objective strip, room for two lines


def objective():
    """The level's one-line objective at the start ("Level 9 — back into the bay"), low in the middle
    between the wheel and the pedals: there it covers only the ground behind the car, in the chase
    view and in the view from above alike, while the bay ahead stays in sight. Its width keeps it
    clear of the D/R buttons in either wheel layout. ParkingObjective writes the line and fades it
    out."""
    # A neutral dark strip, not the panels' navy: it is a line over the scene, not a panel.
    return node("Objective", rect((0, 30), OBJECTIVE, anchor="bottom", pivot=(0.5, 0)), None, [
        node("Back", stretch(), [sliced("rounded_white", OBJECTIVE, alpha("#101010", 0.6), raycast=False)]),
        label("Line", "", stretch(12), 32, WHITE, bold=True, literal=True),
    ])


def dashboard():
    """Indicators, hazards, wipers and horn. The lit copies over the indicator buttons are the
    dashboard lamps that blink with the car's indicators."""
    def lamp_button(name, pos, sprite_name, method, lit_colour):
        return button(name, rect(pos, (124, 124), anchor="top_left"), sprite_name, clicks=ic(method),
                      children=[picture("Lit", sprite_name, stretch(), color=lit_colour, active=False)])

    return node("Dashboard", stretch(), None, [
        lamp_button("SignalLeft", (24, -24), "btn_signal_left", "SignalLeft", GREEN),
        lamp_button("Hazard", (164, -24), "btn_hazard", "SignalAll", RED),
        lamp_button("SignalRight", (304, -24), "btn_signal_right", "SignalRight", GREEN),
        button("WiperOn", rect((24, -164), (124, 124), anchor="top_left"), "btn_wiper", clicks=ic("WiperOn")),
        button("WiperOff", rect((164, -164), (124, 124), anchor="top_left"), "btn_wiper", alpha(GREY, 0.75),
               clicks=ic("WiperOff"),
               children=[node("Slash", rect((0, 0), (118, 10), rotation=45), [image("white", RED, raycast=False)])]),
        button("Horn", rect((304, -164), (124, 124), anchor="top_left"), "btn_horn", presses=ic("CarHorn")),
        node("Tick", None, [{"type": "AudioSource", "clip": "sounds/indicator_tick.wav", "loop": True,
                             "playOnAwake": False, "volume": 0.8, "spatialBlend": 0}]),
    ])


MIRROR = (480, 120)  # reference px: the mirror's picture; its camera renders at the same 4:1 aspect
MIRROR_FRAME = 6  # reference px of dark frame round it


def time_and_mirror():
    """The time bar along the top and the rear-view mirror just under it. The bar's track is drawn
    at its sprite's height so its round ends stay round; the fill is its own size already."""
    mw, mh = MIRROR
    f = MIRROR_FRAME
    return [
        node("timeBarBg", rect((0, -24), (680, 64), anchor="top"), [sliced("time_bar_bg", (680, 64), raycast=False)]),
        node("timeBar", rect((0, -24), (664, 64), anchor="top"),
             [image("time_bar_fill", raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0)]),
        # The seconds left, just under the bar's right end (TimeLeftLabel), on a dark pill that keeps
        # the white figure readable over sky, tarmac and white cars alike; shown by the label's owner.
        node("TimeLeftBack", rect((330, -96), (140, 64), anchor="top"),
             [sliced("rounded_white", (140, 64), alpha("#101010", 0.5), raycast=False)], active=False),
        label("TimeLeft", "", rect((330, -96), (150, 64), anchor="top"), 40, WHITE, bold=True, literal=True),
        node("MirrorFrame", rect((0, -92), (mw + 2 * f, mh + 2 * f), anchor="top"),
             [image("white", NAVY_DARK, raycast=False)]),
        # The mirror shows the rear camera's picture flipped left to right, as a mirror does.
        node("Mirror", rect((0, -92 - f), (mw, mh), anchor="top"),
             [{"type": "RawImage", "texture": "rt:mirror", "uvRect": {"x": 1, "y": 0, "width": -1, "height": 1},
               "raycastTarget": False}]),
    ]


# ---- panels ----------------------------------------------------------------------------------------
def round_button(name, pos, sprite_name, clicks, caption, colour=NAVY_LIGHT, children=None):
    return button(name, rect(pos, (160, 160)), sprite_name, None, clicks, children=(children or []) + [
        label("Caption", caption, rect((0, -10), (220, 44), anchor="bottom", pivot=(0.5, 1)), 30, GREY)])


def levels_icon():
    return [node("Cell%d" % i, rect(((i % 2 - 0.5) * 42, (0.5 - i // 2) * 42), (32, 32)),
                 [image("white", WHITE, raycast=False)]) for i in range(4)]


def levels_button(name, pos, clicks):
    return button(name, rect(pos, (160, 160)), "level_button", None, clicks, children=levels_icon() + [
        label("Caption", "level.levels", rect((0, -10), (220, 44), anchor="bottom", pivot=(0.5, 1)), 30, GREY)])


FINISH = "Canvas/Levelfinish"
EXTRA = (440, 130)  # reference px: an extra-reward button


def extra_reward_button(name, pos, title, colour, partner=None):
    """An extra reward of the finish panel: a tap shows the rewarded video, which pays the amount
    under the title (set when the panel opens). With a `partner` button, this one moves to the
    middle while the partner is not offered."""
    w, h = EXTRA
    path = FINISH + "/" + name
    extra = {"type": "ExtraRewardButton", "moneyLabel": FINISH + "/Money", "caption": path + "/Amount"}
    if partner:
        extra.update(partner=FINISH + "/" + partner, aloneX=0)
    return node(name, rect(pos, EXTRA), [
        sliced("button_white", EXTRA, colour),
        extra,
        button_component(clicks=[call(path, "ExtraRewardButton", "Watch")])], [
        picture("Icon", "btn_play", rect((18, 4), (90, 90), anchor="left")),
        label("Title", title, rect((122, 26), (300, 46), anchor="left"), 32, NAVY, "MiddleLeft", bold=True),
        label("Amount", "+0", rect((122, -20), (300, 56), anchor="left"), 44, NAVY, "MiddleLeft", bold=True,
              literal=True),
    ])


def finish_panel():
    return node("Levelfinish", stretch(), None, [
        dim_layer(),
        card("Card", (1300, 860), (0, -10)),
        label("Title", "finish.title", rect((0, 330), (900, 100)), 72, WHITE, bold=True),
        star_row("StarsOff", 0, 150, 30, (0, 190)),
        star_row("Star1", 1, 150, 30, (0, 190), active=False),
        star_row("Star2", 2, 150, 30, (0, 190), active=False),
        star_row("Star3", 3, 150, 30, (0, 190), active=False),
        label("RewardTitle", "finish.reward", rect((0, 80), (600, 50)), 34, GREY),
        picture("Coin", "coin", rect((-80, 15), (76, 76))),
        label("Money", "0", rect((110, 15), (220, 80)), 56, ORANGE, "MiddleLeft", bold=True, literal=True),
        extra_reward_button("Bonus", (-240, -115), "finish.bonus", ORANGE, partner="Win"),
        extra_reward_button("Win", (240, -115), "finish.win", GREEN),
        round_button("Menu", (-400, -290), "btn_menu", gm("Menu"), "level.menu"),
        levels_button("LevelSelect", (-200, -290), gm("LevelSelect")),
        round_button("Restart", (0, -290), "btn_restart", gm("Restart"), "level.restart"),
        pill("Next", rect((290, -290), (340, 160)), "finish.next", gm("NextLevel"), GREEN, WHITE, icon="btn_next",
             caption_size=48),
    ], active=False)


def failure_panel():
    return node("Gameover", stretch(), [{"type": "AD_GameOver"}], [
        dim_layer(),
        card("Card", (1000, 700), (0, -10)),
        label("Title", "fail.title", rect((0, 265), (900, 100)), 72, WHITE, bold=True),
        label("Crashed", "fail.crashed", rect((0, 140), (900, 80)), 52, RED, bold=True, active=False),
        label("TimeUp", "fail.time_up", rect((0, 140), (900, 80)), 52, ORANGE, bold=True, active=False),
        label("Hint", "fail.hint", rect((0, 50), (900, 60)), 32, GREY),
        round_button("Menu", (-300, -150), "btn_menu", gm("Menu"), "level.menu"),
        levels_button("LevelSelect", (-100, -150), gm("LevelSelect")),
        pill("Restart", rect((210, -150), (360, 160)), "fail.retry", gm("Restart"), ORANGE, NAVY, icon="btn_restart",
             caption_size=48),
    ], active=False)


def pause_panel():
    slider = slider_object("MusicSlider", "Canvas/Pause/MusicSlider", 620, 0.6)
    slider["transform"]["anchoredPosition"] = [90, -40]
    return node("Pause", stretch(), None, [
        dim_layer(),
        card("Card", (1300, 820)),
        label("Title", "pause.title", rect((0, 310), (900, 100)), 72, WHITE, bold=True),
        pill("Continue", rect((0, 160), (520, 150)), "pause.continue", ic("Continue"), GREEN, WHITE, icon="btn_play",
             caption_size=48),
        label("MusicTitle", "pause.music", rect((-380, -40), (200, 60)), 36, ORANGE, "MiddleLeft", bold=True),
        slider,
        round_button("Restart", (-130, -230), "btn_restart", uim("NormalRestart"), "level.restart"),
        round_button("Menu", (130, -230), "btn_menu", uim("Menu"), "level.menu"),
        node("HelpStrip", rect((0, 24), (1880, 64), anchor="bottom"),
             [sliced("rounded_white", (1880, 64), alpha(NAVY_DARK, 0.85), raycast=False)], [
            label("Help", "pause.help", stretch(), 28, GREY, wrap=False)]),
    ], active=False)


def hud_canvas(panel_fields, keyboard_components, drag_components):
    """The HUD canvas. `panel_fields` are the button_ic fields wired by the scene assembly."""
    children = [
        control_group(drag_components),
        *time_and_mirror(),
        dashboard(),
        objective(),
        button("PauseButton", rect((-24, -24), (124, 124), anchor="top_right"), "btn_pause", clicks=ic("Pause")),
        finish_panel(),
        failure_panel(),
        pause_panel(),
        loading_panel("Loading", [{"type": "loadingmanager"}],
                      tip="loading.tip_level"),
    ]
    return canvas(children, extra_components=[dict({"type": "button_ic"}, **panel_fields)] + keyboard_components)
