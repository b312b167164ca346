"""The main menu (build index 0): the player's car on a turntable in a small showroom, the title and
the money at the top, and the menu's panels on one canvas. The main panel starts in the centre; every
other panel waits off-screen to the right, inactive, and the Menu controller slides them in between
the three slide anchors (left off-screen, centre, right off-screen)."""
from ui_common import (CLEAR, GREEN, GREY, LIP, NAVY, NAVY_DARK, ORANGE, RED, WHITE, alpha, badge, button, call,
                       canvas, card, dim_layer, icon_button, image, label, loading_panel, node, panel_box, picture,
                       pill, rect, slider_object, sliced, stretch)
import ui_garage

MENU = "Menu"  # the object carrying the Menu controller
OFF = 2600  # reference px: far enough off-screen for a 1920-wide panel on a 21:9 phone
BANNER = 150  # reference px along the top kept for the menu's banner ad (50 dp of a 360 dp tall screen)
HEADER = 180  # reference px of the main panel's header bar below the banner strip
CONTENT_Y = -BANNER / 2  # the centre of the screen below the banner, from the canvas centre
CAR_PREFAB = "prefabs/cars/car_0.json"
CAR_PATH = "Showroom/Turntable/GarageCar"  # the garage car in the scene
DRIVER_SEAT = (-0.175, 0.375, -1.08)  # m in the car's frame: where the driver figures sit
DRIVER_COUNT = 11
# Degrees: the garage car's heading on the turntable at rest, its left flank to the camera, nose a
# little towards it. The garage's categories turn the turntable from here, so the exhaust, details
# and plate (+90, +100) face the camera from behind, the spoiler (+35) from the rear three-quarter,
# the rims and paint (+15..+20) side on, the decals, driver and bonnet parts (-70..-90) from the
# front three-quarter.
CAR_YAW = 280

# The ten mode tiles: (object name, caption key, icon, Menu handler, playable now).
MODES = [
    ("Parking", "mode.parking", "icon_parking", "Parking", True),
    ("Career", "mode.career", "icon_career", "Career", True),
    ("Checkpoint", "mode.checkpoint", "icon_checkpoint", "Checkpoint", True),
    ("Lap", "mode.lap", "icon_lap", "Lap", True),
    ("Ramp", "mode.ramp", "icon_ramp", "Ramp", True),
    ("Free", "mode.free", "icon_free", "Free", True),
    ("Drift", "mode.drift", "icon_drift", "Drift_Mode", True),
    ("Night", "mode.night", "icon_night", "Night_Mode", True),
    ("Stunt", "mode.stunt", "icon_stunt", "Stunt_Mode", True),
    ("Race", "mode.race", "icon_race", "Race_Mode", True),
]

# The four control schemes in the order of the "control" setting: (object name, caption key, handler).
SCHEMES = [
    ("WheelLeft", "settings.wheel_left", "SteeringLeft"),
    ("WheelRight", "settings.wheel_right", "SteeringRight"),
    ("Arrows", "settings.arrows", "Ok"),
    ("Tilt", "settings.tilt", "Tilt"),
]


def menu_call(method):
    return [call(MENU, "Menu", method)]


BACK_KEY = {"type": "BackKey"}  # Esc (the phone's back key) presses the panel's way back


def panel_root(name, active, x):
    """A panel: a canvas-sized element the slide moves as a whole."""
    return node(name, rect((x, 0), (1920, 1080)), [image(None, CLEAR, raycast=False)], [], active=active)


def framed(card_size, card_y, heading, back_handler=None, heading_size=64):
    """A card below the banner strip, its heading at the top and, when the panel can be left that way,
    a back button in its top left corner."""
    w, h = card_size
    top = card_y + h / 2
    kids = [card("Card", card_size, (0, card_y)),
            label("Title", heading, rect((0, top - 95), (w - 360, 100)), heading_size, WHITE, bold=True)]
    if back_handler:
        kids.append(button("Back", rect((-w / 2 + 150, top - 110), (130, 130)), "btn_back",
                           clicks=menu_call(back_handler), components=[BACK_KEY]))
    return kids


# ---- 3D showroom -----------------------------------------------------------------------------------
def lit(colour, gloss=0.2):
    return {"shader": "lit", "properties": {"_Color": colour, "_Glossiness": gloss}}


def unlit(colour):
    return {"shader": "unlit", "properties": {"_Color": colour}}


def mesh(name, gen, material, pos=(0, 0, 0), rot=(0, 0, 0), children=None):
    return {"name": name, "transform": {"position": list(pos), "rotation": list(rot)},
            "components": [{"type": "MeshFilter", "mesh": gen}, {"type": "MeshRenderer", "materials": material}],
            **({"children": children} if children else {})}


def showroom(car_prefab_exists):
    """A dark studio: a floor with parking-bay lines, a back wall with light panels, and the
    turntable in the middle with the car on it."""
    lamps = [mesh("Lamp%d" % i, "gen:box?size=3.2,0.5,0.05", unlit("#DDE8FF"), (x, 5.2, 13.7))
             for i, x in enumerate((-13.5, -4.5, 4.5, 13.5))]
    lines = [mesh("Bay%d" % i, "gen:box?size=0.14,0.01,5.5", unlit("#C9D2E3"), (x, 0.005, 3.2))
             for i, x in enumerate((-10.5, -7.5, -4.5, 4.5, 7.5, 10.5))]
    objs = [
        {"name": "Main Camera", "tag": "MainCamera",
         "transform": {"position": [0, 2.3, -8.8], "rotation": [10, 0, 0]},
         "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 200},
                        {"type": "AudioListener"}]},
        {"name": "Sun", "transform": {"rotation": [55, -35, 0]},
         "components": [{"type": "Light", "lightType": "Directional", "color": "#FFF4E2", "intensity": 1.0,
                         "shadows": True}]},
        {"name": "Showroom", "children": [
            mesh("Floor", "gen:plane?size=80,80", lit("#2A3550", 0.3), (0, 0, 0)),
            mesh("BackWall", "gen:box?size=60,12,0.4", lit("#1B2744", 0.0), (0, 6, 14)),
            *lamps, *lines,
            mesh("TurntableRim", "gen:cylinder?radius=3.08&height=0.1&segments=72&smooth=1", unlit(ORANGE),
                 (0, 0.05, 0)),
            mesh("Turntable", "gen:cylinder?radius=3.0&height=0.14&segments=72&smooth=1", lit("#49587C", 0.6),
                 (0, 0.07, 0)),
            {"name": "FloorCollider", "transform": {"position": [0, -0.5, 0]},
             "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
            {"name": "TurntableCollider", "transform": {"position": [0, 0.07, 0]},
             "components": [{"type": "BoxCollider", "size": [4.2, 0.14, 4.2]}]},
        ]},
    ]
    if car_prefab_exists:
        # The garage car is the player's own car, parked for show on the turntable (it turns with
        # it): the body is held still and the parts that drive, sound and watch for crashes are off.
        # The driver figures are the garage's own, one per index; the car's seating gets empty seats.
        drivers = [{"prefab": "prefabs/drivers/driver_%d.json" % i, "active": i == 0,
                    "transform": {"position": list(DRIVER_SEAT)}} for i in range(DRIVER_COUNT)]
        car = {"prefab": CAR_PREFAB, "name": "GarageCar",
               "transform": {"position": [0, 0.07, 0], "rotation": [0, CAR_YAW, 0]},
               "components": [{"type": "Rigidbody", "isKinematic": True},
                              {"type": "VehicleStandardInput", "enabled": False},
                              {"type": "VehicleAudio", "enabled": False},
                              {"type": "Modifiye", "enabled": False},
                              {"type": "CollisionDetect", "enabled": False},
                              {"type": "mission_failed", "enabled": False},
                              {"type": "DriverInstantiate", "drivers": "prefabs/drivers/garage_seats.json"}],
               "children": [{"name": "Drivers", "children": drivers}]}
        turntable = objs[2]["children"][-3]
        assert turntable["name"] == "Turntable"
        turntable["children"] = [car]
    return objs


# ---- panels ----------------------------------------------------------------------------------------
def main_panel():
    p = panel_root("MainPanel", True, 0)
    p["children"] = [
        # The header: a dark bar with the accent line along its foot, behind the mark, the name and
        # the coins. It reaches past the panel's sides and top, so a wide phone or a 4:3 tablet (which
        # see more canvas round the panel, up to 320 px a side) get it from edge to edge and up under
        # the banner strip; slid off-screen with its panel it stays out of sight.
        node("HeaderBar", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 0],
                           "anchoredPosition": [0, -BANNER - HEADER], "sizeDelta": [640, BANNER + HEADER + 600]},
             [image("white", NAVY, raycast=False)], [
            node("Line", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                          "anchoredPosition": [0, 0], "sizeDelta": [0, 10]},
                 [image("white", ORANGE, raycast=False)])]),
        # Top left: the game's mark and name.
        picture("Logo", "logo", rect((30, -BANNER - 14), (160, 160), anchor="top_left")),
        label("Name", "menu.name", rect((200, -BANNER - 22), (520, 96), anchor="top_left"), 80, WHITE, "MiddleLeft",
              bold=True),
        label("Tagline", "menu.tagline", rect((204, -BANNER - 116), (520, 50), anchor="top_left"), 34, ORANGE,
              "MiddleLeft"),
        pill("Play", rect((0, 60), (600, 170), anchor="bottom"), "menu.play", menu_call("Play"), ORANGE, NAVY,
             icon="btn_play", caption_size=72),
        # Right of Play, the garage: where the money the levels pay is spent.
        pill("Garage", rect((520, 60), (380, 170), anchor="bottom"), "menu.garage", menu_call("Garage"), GREEN,
             WHITE, caption_size=56),
        # Right column: the secondary actions, big and labelled.
        icon_button("Settings", rect((-60, 590), (160, 160), anchor="bottom_right"), "btn_settings",
                    menu_call("Settings"), "menu.settings"),
        icon_button("Rate", rect((-60, 375), (160, 160), anchor="bottom_right"), "btn_rate", menu_call("Rate"),
                    "menu.rate"),
        icon_button("Quit", rect((-60, 160), (160, 160), anchor="bottom_right"), "btn_quit",
                    menu_call("OriantationQuit"), "menu.quit"),
        # Bottom left: the maker's links, small.
        label("FollowUs", "menu.follow", rect((40, 190), (420, 50), anchor="bottom_left"), 30, GREY, "MiddleLeft"),
        icon_button("Facebook", rect((40, 50), (124, 124), anchor="bottom_left"), "btn_round", menu_call("Facebook"),
                    children=[label("Glyph", "f", stretch(), 64, WHITE, bold=True, literal=True)]),
        icon_button("Youtube", rect((184, 50), (124, 124), anchor="bottom_left"), "btn_round", menu_call("Youtube"),
                    children=[label("Glyph", "\u25B6", rect((6, 0), (124, 124)), 52, RED, literal=True)]),
        icon_button("More", rect((328, 50), (124, 124), anchor="bottom_left"), "btn_round", menu_call("More"),
                    children=[label("Glyph", "+", stretch(), 72, GREEN, bold=True, literal=True)]),
    ]
    return p


TILE = (250, 270)  # reference px: a mode tile
TILE_READY = ORANGE  # the modes that play now stand out in the accent colour
TILE_SOON = "#3A4F7E"  # the rest in a muted blue a step lighter than the card


def mode_tile(name, caption, icon, handler, ready, pos):
    """A mode's button: a rounded slab (orange for the modes that play now, muted blue for the rest)
    with the mode's picture and its name on it, and a "Soon" badge on the modes still being built."""
    w, h = TILE
    kids = [picture("Icon", icon, rect((0, -16), (168, 168), anchor="top", pivot=(0.5, 1))),
            label("Caption", caption, rect((0, LIP + 12), (w - 16, 50), anchor="bottom", pivot=(0.5, 0)), 34,
                  NAVY if ready else WHITE, bold=True)]
    if not ready:
        kids.append(badge("Soon", rect((14, 14), (170, 64), anchor="top_right"), "mode.soon"))
    return button(name, rect(pos, TILE), "button_white", TILE_READY if ready else TILE_SOON,
                  clicks=menu_call(handler), children=kids)


def modes_panel():
    p = panel_root("ModesPanel", False, OFF)
    tiles = []
    for i, (name, caption, icon, handler, ready) in enumerate(MODES):
        col, row = i % 5, i // 5
        tiles.append(mode_tile(name, caption, icon, handler, ready, ((col - 2) * 320, 155 - row * 310)))
    p["children"] = framed((1760, 880), CONTENT_Y, "modes.title", "Modes_back") + [
        node("Tiles", rect((0, CONTENT_Y - 75), (1700, 640)), None, tiles),
    ]
    return p


def scheme_choices(y):
    """The control-scheme buttons, their four anchors and the selection box, all in one parent so the
    box's local position can be an anchor's."""
    kids, anchors = [], []
    for i, (name, caption, handler) in enumerate(SCHEMES):
        x = (i - 1.5) * 290
        if name == "Arrows":
            icons = [picture("IconL", "arrow_left", rect((-45, 28), (80, 80))),
                     picture("IconR", "arrow_right", rect((45, 28), (80, 80)))]
        elif name == "Tilt":
            icons = [node("Phone", rect((0, 28), (66, 116), rotation=-18), [image("white", GREY, raycast=False)],
                          [node("Screen", rect((0, 2), (52, 90)), [image("white", NAVY, raycast=False)])])]
        else:
            side = -1 if name == "WheelLeft" else 1
            icons = [picture("Icon", "wheel", rect((side * 38, 28), (110, 110))),
                     node("Pedal", rect((-side * 62, 20), (28, 60)), [image("white", ORANGE, raycast=False)])]
        kids.append(button(name, rect((x, 0), (250, 210)), "level_button", None, menu_call(handler),
                           children=icons + [label("Label", caption, rect((0, 20), (240, 50), anchor="bottom"), 32,
                                                   WHITE, bold=True)]))
        anchors.append(node("Slot%d" % i, rect((x, 0), (10, 10))))
    box = node("SelectBox", rect((-1.5 * 290, 0), (284, 244)), [sliced("select_box", (284, 244), raycast=False)])
    return node("Schemes", rect((0, y), (1200, 260)), None, kids + anchors + [box])


def settings_panel():
    p = panel_root("SettingsPanel", False, OFF)
    y0 = -40  # where the rows are laid out from (the card reaches 30 px further down for the language row)
    volume = slider_object("Volume", "Canvas/SettingsPanel/Volume", 760, 0.5, menu_call("Slider_sound"))
    volume["transform"]["anchoredPosition"] = [130, y0 - 105]
    # The switch: off, a dark track with its knob on the left; while the manual gearbox is on, the
    # "Tick" (the Menu shows and hides it) lays the green track with the knob on the right over it.
    gear = button("ManualGear", rect((-130, y0 - 235), (240, 120)), "toggle_bg", None, menu_call("ManuelGear"),
                  children=[label("Off", "settings.off", rect((-30, 2), (100, 50), anchor="right", pivot=(1, 0.5)), 28, GREY,
                                  bold=True),
                            node("Tick", stretch(), [image("toggle_on", raycast=False)], [
                                label("On", "settings.on", rect((30, 2), (100, 50), anchor="left", pivot=(0, 0.5)), 28, WHITE,
                                      bold=True)], active=False)])
    # The language button shows the language the game speaks now (each table names its own language
    # under the button's key); a press switches between English and Turkish.
    language = pill("Language", rect((-130, y0 - 360), (240, 120)), "settings.language", menu_call("ChangeLanguage"),
                    ORANGE, NAVY, caption_size=36)
    p["children"] = framed((1400, 900), y0 - 30, "settings.title", "Settings_back") + [
        label("SteeringTitle", "settings.steering", rect((-400, y0 + 215), (400, 50)), 36, ORANGE, "MiddleLeft", bold=True),
        scheme_choices(y0 + 70),
        label("VolumeTitle", "settings.volume", rect((-450, y0 - 105), (300, 60)), 36, ORANGE, "MiddleLeft", bold=True),
        volume,
        label("GearTitle", "settings.gearbox", rect((-450, y0 - 235), (300, 60)), 36, ORANGE, "MiddleLeft", bold=True),
        gear,
        label("GearHint", "settings.gear_hint", rect((330, y0 - 235), (640, 60)), 32, GREY, "MiddleLeft"),
        label("LanguageTitle", "settings.language_title", rect((-450, y0 - 360), (300, 60)), 36, ORANGE, "MiddleLeft",
              bold=True),
        language,
        label("LanguageHint", "settings.language_hint", rect((330, y0 - 360), (640, 60)), 32, GREY, "MiddleLeft"),
    ]
    return p


def rate_panel():
    p = panel_root("RatePanel", False, OFF)
    y0 = CONTENT_Y
    p["children"] = framed((1100, 720), y0, "rate.title", heading_size=60) + [
        label("Ask", "rate.ask", rect((0, y0 + 150), (1000, 60)), 36, GREY),
        node("Stars", rect((0, y0 + 30), (700, 120)), None, [
            picture("Star%d" % (i + 1), "star_on", rect(((i - 2) * 130, 0), (116, 116))) for i in range(5)]),
        pill("Later", rect((-230, y0 - 170), (300, 140)), "rate.later", menu_call("Rate_back"), GREY, NAVY,
             components=[BACK_KEY]),
        pill("RateNow", rect((170, y0 - 170), (400, 140)), "rate.now", menu_call("Ratestar"), GREEN, WHITE,
             icon="btn_rate"),
    ]
    return p


def quit_panel():
    p = panel_root("QuitPanel", False, OFF)
    y0 = CONTENT_Y
    p["children"] = framed((1000, 600), y0, "quit.title", heading_size=60) + [
        label("Ask", "quit.ask", rect((0, y0 + 90), (900, 60)), 36, GREY),
        pill("Yes", rect((-200, y0 - 100), (320, 140)), "quit.yes", menu_call("Quit"), RED, WHITE),
        pill("No", rect((200, y0 - 100), (320, 140)), "quit.no", menu_call("NoSelect"), GREEN, WHITE,
             components=[BACK_KEY]),
    ]
    return p


# ---- cross promotion ----------------------------------------------------------------------------
PROMO = "CrossPromotion"  # the object carrying the CrossPromotion component
PROMO_CARD = (1240, 680)
PROMO_PICTURE = (800, 360)  # about the 2.2:1 shape of a store feature picture
# The card sits between the banner strip and the top of the Play button (bottom 60 + 170 px), so a
# tap meant for Play lands on the dim layer, never on the store button.
PROMO_Y = (230 + 930) / 2 - 540


def promo_call(method):
    return [call(PROMO, "CrossPromotion", method)]


def promo_panel():
    """Another game of the publisher: its picture, a button to its store page (the caption comes from
    the promotion list) and a close button. Hidden until the CrossPromotion component shows it; a dim
    layer under it takes every tap, so nothing behind is pressed by mistake."""
    w, h = PROMO_CARD
    top, bottom = PROMO_Y + h / 2, PROMO_Y - h / 2
    card_kids = [
        label("Title", "promo.title", rect((0, h / 2 - 70), (w - 340, 80)), 52, WHITE, bold=True),
        node("Picture", rect((0, 50), PROMO_PICTURE), [{"type": "RawImage", "color": WHITE, "raycastTarget": False}]),
        pill("Get", rect((0, -h / 2 + 90), (520, 140)), "promo.get", promo_call("OpenPlatformStore"), GREEN, WHITE,
             caption_size=46),
        icon_button("Close", rect((-20, -20), (130, 130), anchor="top_right"), "btn_round",
                    promo_call("CloseCrossPromotion"),
                    children=[label("Glyph", "\u00D7", rect((0, 4), (130, 130)), 88, WHITE, bold=True, literal=True)]),
    ]
    kids = [dim_layer("Dim", 0.75),
            node("Card", rect((0, PROMO_Y), PROMO_CARD), [sliced("panel", PROMO_CARD)], card_kids)]
    assert top <= 540 - BANNER and bottom >= 230 - 540  # below the banner strip, above Play
    return node("Panel_CrossPromotion", stretch(), None, kids, active=False)


def money_bar():
    return panel_box("Money", rect((-40, -BANNER - 30), (380, 96), anchor="top_right"), alpha(NAVY_DARK, 0.85),
                     children=[picture("Coin", "coin", rect((14, 0), (72, 72), anchor="left")),
                               label("Amount", "17,500", rect((-24, 0), (260, 80), anchor="right"), 44, ORANGE,
                                     "MiddleRight", bold=True, literal=True)])


def garage_car_fields(car_prefab_exists):
    """The garage car's parts the Menu dresses with the saved choices: body and window materials
    (shared with the car's renderers), the front plate, the 21 rim sets, the wraps, the twenty neon
    glows and the item objects of each category (index 0 the stock one)."""
    if not car_prefab_exists:
        return {}
    car = CAR_PATH
    wheels = ("FL", "FR", "RL", "RR")
    f = {"mat": "materials/cars/mat.json", "mat3": "materials/cars/mat3.json",
         "plakaText": car + "/Body/PlateRear", "plakaText2": car + "/Body/PlateFront",
         "allJants": [{"jant": ["%s/Wheels/%s/Rim_%d" % (car, w, i) for w in wheels]} for i in range(21)],
         "cover": [None] + ["textures/covers/cover_%d.png" % i for i in range(1, 21)],
         "neonMesh": [None] + ["%s/Body/Neons/Neon_%d" % (car, i) for i in range(1, 21)],
         "driver": ["%s/Drivers/driver_%d" % (car, i) for i in range(DRIVER_COUNT)],
         "wheelCol": ["%s/WheelColliders/%s" % (car, w) for w in wheels]}
    for field, group, prefix, count in (("spoyler", "Spoilers", "Spoyler", 21), ("decal", "Decals", "Decal", 22),
                                        ("detail", "Details", "Detail", 21), ("detailon", "DetailOns", "Detailon", 21),
                                        ("egzoz", "Exhausts", "Egzoz", 21)):
        f[field] = ["%s/Body/%s/%s_%d" % (car, group, prefix, i) for i in range(count)]
    return f


def menu_scene(car_prefab_exists):
    panels = [main_panel(), modes_panel(), settings_panel(), rate_panel(), quit_panel()]
    garage = ui_garage.garage_panels()
    slide = [node("SlideLeft", rect((-OFF, 0), (10, 10))), node("SlideCentre", rect((0, 0), (10, 10))),
             node("SlideRight", rect((OFF, 0), (10, 10)))]
    loading = loading_panel("Loading", tip="loading.tip_menu")
    panels[0]["children"].append(money_bar())
    ui = canvas(slide + panels + garage + [promo_panel(), loading])
    scheme_slots = ["Canvas/SettingsPanel/Schemes/Slot%d" % i for i in range(4)]
    controller = node(MENU, None, [{
        "type": "Menu",
        "ana_menu": "Canvas/MainPanel", "modes": "Canvas/ModesPanel", "settings": "Canvas/SettingsPanel",
        "rate": "Canvas/RatePanel", "confirmation": "Canvas/QuitPanel", "loading": "Canvas/Loading",
        "konum": ["Canvas/SlideLeft", "Canvas/SlideCentre", "Canvas/SlideRight"],
        "kutu": scheme_slots, "kutu_": "Canvas/SettingsPanel/Schemes/SelectBox",
        "gearTick": "Canvas/SettingsPanel/ManualGear/Tick", "sound": "Canvas/SettingsPanel/Volume",
        "moneyText": "Canvas/MainPanel/Money/Amount", **ui_garage.garage_fields(),
        **garage_car_fields(car_prefab_exists)}])
    ads = node("Admanager", None, [{"type": "Admanager"}])
    promo = node(PROMO, None, [{"type": "CrossPromotion", "Panel_CrossPromotion": "Canvas/Panel_CrossPromotion",
                                "Image_Background": "Canvas/Panel_CrossPromotion/Card/Picture",
                                "buttonText": "Canvas/Panel_CrossPromotion/Card/Get/Label"}])
    return {
        "name": "Menu",
        "_note": "Written by tools/scenes/make_scenes.py; edit the generator, not this file.",
        "settings": {"skyTopColor": "#0C1529", "skyHorizonColor": "#1B2744", "skyGroundColor": "#14213D",
                     "fog": True, "fogColor": "#1B2744", "fogStartDistance": 16, "fogEndDistance": 45,
                     "ambientSkyColor": "#6C7EA8", "ambientEquatorColor": "#40507A", "ambientGroundColor": "#202A44",
                     "shadows": True, "shadowDistance": 30, "shadowStrength": 0.55},
        "objects": showroom(car_prefab_exists) + [ui, controller, ads, promo],
    }
