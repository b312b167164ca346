"""The garage of the main menu: the garage panel (the category buttons along the bottom, so the car on
the turntable stays in view), one panel per category with its item buttons (a swatch or number, the
price, a lock until bought) and a back button, the free adjustments (suspension, camber, plate), the
buy panel and the short-money panel. The Menu controller slides the panels and turns the turntable."""
from ui_common import (CLEAR, GREEN, GREY, NAVY, NAVY_DARK, ORANGE, WHITE, alpha, button, call, card,
                       dim_layer, image, label, node, panel_box, pill, picture, rect, sliced, slider_object,
                       stretch)

MENU = "Menu"
BACK_KEY = {"type": "BackKey"}  # Esc (the phone's back key) presses the panel's way back
OFF = 2600
BANNER = 150

# Price tables of the garage (money), by category; index 0 is the stock item and costs nothing.
def _runs(n, runs):
    t = [0] * n
    for a, b, p in runs:
        for i in range(a, b + 1):
            t[i] = p
    return t


PRICES = {
    "Jant": _runs(21, [(1, 2, 15000), (3, 10, 24000), (11, 16, 32000), (17, 20, 37000)]),
    "Renk": _runs(21, [(1, 20, 12500)]),
    "Cam": _runs(21, [(1, 20, 10000)]),
    "Egzoz": _runs(21, [(1, 5, 20000), (6, 10, 26000), (11, 20, 28000)]),
    "Spoyler": _runs(21, [(1, 10, 30000), (11, 20, 35000)]),
    "Decal": _runs(22, [(1, 5, 10000), (6, 10, 13000), (11, 21, 15000)]),
    "Detail": _runs(21, [(1, 5, 7000), (6, 10, 9000), (11, 20, 11000)]),
    "Detailon": _runs(21, [(1, 5, 7000), (6, 10, 9000), (11, 20, 11000)]),
    "Cover": _runs(21, [(1, 5, 40000), (6, 10, 48000), (11, 20, 51000)]),
    "Neon": _runs(21, [(1, 20, 19500)]),
    "Driver": _runs(11, [(1, 4, 83000), (5, 10, 98000)]),
}

# The body colour table (also the hue of the window and neon rows from 6 on), as #rrggbb; the paint
# the car wears has rows 0 and 2 swapped (stock red, white for sale), see PAINT.
BODY = ["#FFFFFF", "#323232", "#FF0000", "#00C800", "#0078C8", "#FFF000", "#00A08C", "#FF4500", "#FF1493",
        "#D15FD0", "#8B4513", "#821EAA", "#6F8045", "#1C0F45", "#006400", "#FFC085", "#FFC000", "#8B0000",
        "#8B6914", "#6495ED", "#2F4F4F"]
PAINT = [BODY[2], BODY[1], BODY[0]] + BODY[3:]
WINDOW = ["#FFFFFF", "#646464", "#000000", "#FFFF82", "#FF6464", "#5A4BFF", "#00A08C", "#FF3030"] + BODY[8:]

# (panel suffix, Menu open handler, back handler, caption key, item handler or None, lock field)
CATEGORIES = [
    ("Renk", "Renk", "Renk_back", "garage.colour", "ColorClick", "colorLocks"),
    ("Jant", "Jant", "Jant_back", "garage.rims", "JantClick", "rimLocks"),
    ("Neon", "Neon", "Neon_back", "garage.neon", "NeonClick", "neonLocks"),
    ("Spoyler", "Spoyler", "Spoyler_back", "garage.spoiler", "SpoilerClick", "spoylerLocks"),
    ("Decal", "Decal", "Decal_back", "garage.decal", "DecalClick", "decalLocks"),
    ("Detail", "Detail", "Detail_back", "garage.detail", "DetailClick", "detailLocks"),
    ("Detailon", "DetailOn", "Detail_onback", "garage.detailon", "DetailonClick", "detailonLocks"),
    ("Cover", "Cover", "Cover_back", "garage.cover", "coverClick", "coverLocks"),
    ("Egzoz", "Egzoz", "Egzoz_back", "garage.exhaust", "ExhaustClick", "exhaustLocks"),
    ("Cam", "Cam", "Cam_back", "garage.window", "WindowClick", "windowLocks"),
    ("Suspansiyon", "Suspansiyon", "Suspansiyon_back", "garage.suspension", None, None),
    ("Camber", "Camber", "Camber_back", "garage.camber", None, None),
    ("Plaka", "Plaka", "Plaka_back", "garage.plate", None, None),
    ("Driver", "Driver", "Driver_back", "garage.driver", "DriverClick", "driverLocks"),
]

# The categories whose buttons show a drawn thumbnail of the item: panel suffix -> thumbnail name.
THUMBS = {"Jant": "rim", "Egzoz": "exhaust", "Spoyler": "spoiler", "Decal": "decal", "Detail": "detail",
          "Detailon": "detailon", "Driver": "driver"}
# Of those, the ones whose stock item is a real part with a picture (the others' stock is "none").
STOCK_THUMBS = ("Jant", "Egzoz", "Driver")

STRIP_H = 350  # reference px: the strip along the bottom that holds a panel's buttons


def menu_call(method, arg=None):
    return [call(MENU, "Menu", method, arg)]


def panel_root(name, active, x):
    return node(name, rect((x, 0), (1920, 1080)), [image(None, CLEAR, raycast=False)], [], active=active)


def strip(title_key, back_handler, children):
    """The bottom strip of a garage panel: a card with the heading on its top edge and a back button
    at its left."""
    y = -540 + STRIP_H / 2 + 20
    return [card("Card", (1860, STRIP_H), (0, y)),
            label("Title", title_key, rect((-470, y + STRIP_H / 2 - 40), (600, 60)), 40, ORANGE, "MiddleLeft",
                  bold=True, wrap=False),
            button("Back", rect((-860, y + STRIP_H / 2 - 40), (120, 120)), "btn_back", clicks=menu_call(back_handler),
                   components=[BACK_KEY]),
            node("Items", rect((60, y - 30), (1740, STRIP_H - 80)), None, children)]


def money(value):
    return "{:,}".format(value)


def item_button(suffix, handler, index, price, lock_path_out):
    """An item: the swatch (a colour for the paint categories, a drawn thumbnail of the item, or its
    number for a stock "none"), the price under it ("free" for the stock item) and a lock over it
    until bought."""
    w, h = 140, 220
    if suffix in ("Renk", "Cam", "Neon") and not (suffix == "Neon" and index == 0):
        table = {"Renk": PAINT, "Cam": WINDOW, "Neon": BODY}[suffix]
        swatch = node("Swatch", rect((0, 30), (110, 110)), [image("rounded_white", table[index], raycast=False)])
    elif suffix in THUMBS and (index or suffix in STOCK_THUMBS):
        # Drawn from the item's own table (tools/car/garage_thumbs.py).
        swatch = picture("Swatch", None, rect((0, 30), (110, 110)))
        swatch["components"][0]["sprite"] = "textures/garage/%s_%d.png" % (THUMBS[suffix], index)
    elif suffix == "Cover" and index:
        # A wrap shows its own pattern on the stock paint.
        swatch = node("Swatch", rect((0, 30), (110, 110)),
                      [image(None, PAINT[0], raycast=False, sprite="textures/covers/cover_%d.png" % index)])
    else:
        swatch = label("Number", str(index), rect((0, 30), (110, 110)), 56, WHITE, bold=True, literal=True)
    kids = [swatch,
            label("Price", money(price), rect((0, 10), (136, 44), anchor="bottom", pivot=(0.5, 0)), 28, ORANGE,
                  bold=True, literal=True) if price else
            label("Price", "garage.free", rect((0, 10), (136, 44), anchor="bottom", pivot=(0.5, 0)), 28, GREEN,
                  bold=True)]
    if price:
        kids.append(picture("Lock", "lock", rect((36, 36), (64, 64), anchor="top_right")))
        lock_path_out.append(index)
    return button("Item%d" % index, rect((0, 0), (w, h)), "button_white", "#3A4F7E", menu_call(handler, index),
                  children=kids)


def item_grid(suffix, handler):
    """Up to 22 items in two rows of 11 (the strip is 1740 px wide)."""
    prices = PRICES[suffix]
    items, locked = [], []
    cols = 11
    for i, p in enumerate(prices):
        b = item_button(suffix, handler, i, p, locked)
        col, row = i % cols, i // cols
        b["transform"]["anchoredPosition"] = [(col - (cols - 1) / 2) * 156, 0 if len(prices) <= cols else
                                              (64 - row * 128)]
        b["transform"]["sizeDelta"] = [140, 120 if len(prices) > cols else 220]
        items.append(b)
    return items, locked


def compact(b):
    """Two rows of items need short buttons: the swatch and the price side by side."""
    for k in b["children"]:
        if k["name"] in ("Swatch", "Number"):
            k["transform"]["anchoredPosition"] = [0, 14]
            k["transform"]["sizeDelta"] = [60, 60]
            for c in k.get("components", []):
                if c["type"] == "Text":
                    c["fontSize"] = 36
        elif k["name"] == "Price":
            k["transform"]["anchoredPosition"] = [0, 4]
        elif k["name"] == "Lock":
            k["transform"]["sizeDelta"] = [44, 44]
            k["transform"]["anchoredPosition"] = [22, 22]
    return b


def money_bar():
    """The player's money at the top right of every garage panel (the main panel shows its own)."""
    return panel_box("Money", rect((-40, -BANNER - 30), (380, 96), anchor="top_right"), alpha(NAVY_DARK, 0.85),
                     children=[picture("Coin", "coin", rect((14, 0), (72, 72), anchor="left")),
                               label("Amount", "17,500", rect((-24, 0), (260, 80), anchor="right"), 44, ORANGE,
                                     "MiddleRight", bold=True, literal=True)])


def category_panel(suffix, back, caption, handler):
    p = panel_root(suffix + "_btn", False, OFF)
    if handler:
        items, _ = item_grid(suffix, handler)
        if len(items) > 11:
            items = [compact(b) for b in items]
        kids = items
    elif suffix == "Suspansiyon":
        kids = adjust_rows("garage.front", "garage.rear", "Suspansiyon_btn", "Front", "Rear", "Slider_Left",
                           "Slider_Right", 0.05, 0.25, 0.15)
    elif suffix == "Camber":
        kids = adjust_rows("garage.front", "garage.rear", "Camber_btn", "CamberFront", "CamberRear",
                           "Slider_CamberFront", "Slider_CamberRear", -8, 8, 0)
    else:
        kids = [plate_field()]
    p["children"] = strip(caption, back, kids) + ([money_bar()] if handler else [])
    return p


def adjust_rows(front_key, rear_key, panel, front, rear, front_handler, rear_handler, lo, hi, value):
    rows = []
    for i, (key, name, handler) in enumerate(((front_key, front, front_handler), (rear_key, rear, rear_handler))):
        y = 50 - i * 120
        s = slider_object(name, "Canvas/GarageControls/%s/Items/%s" % (panel, name), 1100, value, menu_call(handler))
        s["transform"]["anchoredPosition"] = [200, y]
        for c in s["components"]:
            if c["type"] == "Slider":
                c["minValue"], c["maxValue"] = lo, hi
        rows += [label(name + "Title", key, rect((-600, y), (360, 60)), 36, WHITE, "MiddleLeft", bold=True), s]
    return rows


def plate_field():
    """The plate text: a white plate-shaped field; the text is kept when the edit ends."""
    path = "Canvas/GarageControls/Plaka_btn/Items/PlateField"
    return node("PlateField", rect((0, 0), (760, 150)), [
        sliced("rounded_white", (760, 150), "#F4F6FA"),
        {"type": "InputField", "characterLimit": 12, "textComponent": path + "/Text",
         "placeholder": path + "/Placeholder", "onEndEditCalls": menu_call("PlakaField")}], [
        label("Placeholder", "garage.plate_hint", rect((0, 0), (720, 110)), 40, GREY),
        label("Text", "", rect((0, 0), (720, 110)), 64, NAVY, bold=True, literal=True),
    ])


def garage_panel():
    p = panel_root("GaragePanel", False, OFF)
    tiles = []
    cols = 7
    for i, (suffix, open_h, _, caption, _, _) in enumerate(CATEGORIES):
        col, row = i % cols, i // cols
        tiles.append(button(suffix, rect(((col - (cols - 1) / 2) * 240, 64 - row * 128), (226, 120)), "button_white",
                            "#3A4F7E", menu_call(open_h), caption=caption, caption_size=28))
    p["children"] = strip("garage.title", "Garage_back", tiles) + [money_bar()]
    return p


# The offer and the short-money card sit along the bottom, over the strip of items, so the car with
# the previewed item stays in view above them.
OFFER_Y = -540 + 30 + 150


def buy_panel():
    """The offer: confirm (first button) and cancel (second); the previewed item is on the car."""
    y = OFFER_Y
    return node("BuyPanel", stretch(), [image(None, CLEAR)], [
        dim_layer("Dim", 0.2),
        card("Card", (1100, 300), (0, y)),
        label("Ask", "garage.buy_ask", rect((0, y + 80), (1000, 70)), 44, WHITE, bold=True),
        pill("Confirm", rect((-220, y - 55), (380, 140)), "garage.buy", None, GREEN, WHITE),
        pill("Cancel", rect((220, y - 55), (380, 140)), "garage.cancel", None, GREY, NAVY, components=[BACK_KEY]),
    ], active=False)


def store_panel():
    """Not enough money: a word and the way back to the garage."""
    y = OFFER_Y
    return node("StorePanel", stretch(), [image(None, CLEAR)], [
        dim_layer("Dim", 0.2),
        card("Card", (1100, 300), (0, y)),
        label("Short", "garage.short", rect((0, y + 70), (1040, 120)), 36, WHITE, bold=True),
        pill("Back", rect((0, y - 60), (380, 140)), "garage.back", menu_call("Store_back"), ORANGE, NAVY,
             components=[BACK_KEY]),
    ], active=False)


def garage_panels():
    """The garage's panels, in canvas order: the garage controls group (hidden while an offer or the
    short-money panel is up) holds the garage panel and the category panels."""
    controls = node("GarageControls", stretch(), None,
                    [garage_panel()] + [category_panel(s, b, c, h) for s, _, b, c, h, _ in CATEGORIES])
    return [controls, buy_panel(), store_panel()]


def garage_fields():
    """The Menu's garage wiring: panels, locks, sliders and the plate field."""
    f = {"garage": "Canvas/GarageControls/GaragePanel", "buyPanel": "Canvas/BuyPanel",
         "storePanel": "Canvas/StorePanel", "mainCanvas": "Canvas/GarageControls",
         "platform": "Showroom/Turntable",
         "slid_left": "Canvas/GarageControls/Suspansiyon_btn/Items/Front",
         "slid_right": "Canvas/GarageControls/Suspansiyon_btn/Items/Rear",
         "slid_camberFront": "Canvas/GarageControls/Camber_btn/Items/CamberFront",
         "slid_camberRear": "Canvas/GarageControls/Camber_btn/Items/CamberRear",
         "plakaField": "Canvas/GarageControls/Plaka_btn/Items/PlateField"}
    f["garageMoneyTexts"] = ["Canvas/GarageControls/GaragePanel/Money/Amount"] + [
        "Canvas/GarageControls/%s_btn/Money/Amount" % c[0] for c in CATEGORIES if c[4]]
    for suffix, _, _, _, handler, locks in CATEGORIES:
        f[suffix + "_btn"] = "Canvas/GarageControls/%s_btn" % suffix
        if locks:
            f[locks] = [("Canvas/GarageControls/%s_btn/Items/Item%d/Lock" % (suffix, i)) if p else None
                        for i, p in enumerate(PRICES[suffix])]
    return f
