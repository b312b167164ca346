// The garage half of the menu's controller: the garage car dressed with the saved selections, the
// item handlers that select, preview and sell items, the buy offer and the lock icons.
#include "game/garage/garage_catalogue.h"
#include "game/menu/menu.h"
#include "game/menu/money_format.h"
#include "game/player_data/pref_keys.h"
#include "game/player_data/utilities.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/render/material.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

namespace {

// Maps each 0–255 byte channel to a 0–1 float: 255 becomes 1.0 and 51 becomes 0.2. shownItem runs
// table rows through this same conversion, so a colour set from a row can be matched back to it.
Color toColor(ColorBytes c) {
    return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Turns on one object and hides nothing, so callers that want a single visible item reset the
// vector first. An index outside the vector, or an empty entry, leaves everything as it was.
void show(const std::vector<Ref<GameObject>>& objects, int index) {
    if (index >= 0 && size_t(index) < objects.size())
        if (GameObject* o = objects[size_t(index)].get())
            o->SetActive(true);
}

// Gives the lowest index whose object is switched on itself, or -1 when none is. With entries 2
// and 5 active the answer is 2.
int firstActive(const std::vector<Ref<GameObject>>& objects) {
    for (size_t i = 0; i < objects.size(); ++i)
        if (const GameObject* o = objects[i].get(); o && o->activeSelf())
            return int(i);
    return -1;
}

}  // namespace

// --- start steps

void Menu::readGarageSelections() {
    // The same plate text goes to both meshes, and either one may be absent.
    const std::string plate = Prefs::GetString(PrefKeys::plaka, PrefKeys::plakaMenuDefault);
    for (TextMesh* text : {plakaText.get(), plakaText2.get()})
        if (text)
            text->text = plate;
    // Item 0 is the fallback for every category, so a player with no saved choice gets the stock
    // item. These fields are what applyGarageSelections works from, so this has to run before it.
    jant_str = Prefs::GetInt(PrefKeys::jant, 0);
    renk_str = Prefs::GetInt(PrefKeys::renk, 0);
    camRenk_str = Prefs::GetInt(PrefKeys::renkCam, 0);
    neon_str = Prefs::GetInt(PrefKeys::neon, 0);
    spoyler_str = Prefs::GetInt(PrefKeys::spoyler, 0);
    decal_str = Prefs::GetInt(PrefKeys::decal, 0);
    detail_str = Prefs::GetInt(PrefKeys::detail, 0);
    detailon_str = Prefs::GetInt(PrefKeys::detailon, 0);
    cover_str = Prefs::GetInt(PrefKeys::cover, 0);
    egzoz_str = Prefs::GetInt(PrefKeys::egzoz, 0);
    driver_str = Prefs::GetInt(PrefKeys::driver, 0);
}

void Menu::applyGarageSelections() {
    ResetJant();
    // Only saved values 1 to 20 are taken as they are; a saved 25 or -3 becomes 0 and shows the
    // first rim set. SetJant also records the set in lastJant, which gives a later cancelled
    // preview something to return to.
    if (const auto* set = rimSet(jant_str >= 1 && jant_str <= 20 ? jant_str : 0))
        SetJant(*set);
    SetCurrentColor(renk_str);
    SetCurrentWindowColor(camRenk_str);
    SetCurrentNeonColor(neon_str);
    // These six categories share one scheme, an object per item with the item index as position,
    // so they can be handled by one loop that hides all and then shows the saved one.
    const std::pair<std::vector<Ref<GameObject>>*, int> parts[] = {
        {&spoyler, spoyler_str}, {&decal, decal_str},       {&driver, driver_str},
        {&detail, detail_str},   {&detailon, detailon_str}, {&egzoz, egzoz_str}};
    for (const auto& [objects, index] : parts) {
        ResetArray(*objects);
        show(*objects, index);
    }
    setCover(cover_str);
}

void Menu::showLockIcons() {
    for (const GarageCategoryInfo& c : GarageCatalogue::all())
        HandleLocks(c.category);
}

// The position of an icon in its vector is also the item index used for the bought key. Icons are
// only ever hidden here: an item that is not bought keeps whatever state its icon already had.
void Menu::HandleLocks(GarageCategory category) {
    const auto* locks = lockIcons(category);
    for (size_t i = 0; locks && i < locks->size(); ++i)
        if (GameObject* icon = (*locks)[i].get();
            icon && Utilities::GetLockState(GarageCatalogue::boughtKey(category, int(i))))
            icon->SetActive(false);
}

void Menu::UpdateMoneyText() {
    showMoney();
}

// --- display of the garage car

const std::vector<Ref<GameObject>>* Menu::rimSet(int index) const {
    return index >= 0 && size_t(index) < allJants.size() ? &allJants[size_t(index)].jant : nullptr;
}

// Hides the rims of every set, touching at most the first four entries of each, one per wheel.
// Showing a set does not hide the others, so this comes before each change of rims.
void Menu::ResetJant() {
    for (const FourJants& set : allJants)
        for (size_t w = 0; w < 4 && w < set.jant.size(); ++w)
            if (GameObject* rim = set.jant[w].get())
                rim->SetActive(false);
}

// Shows a set without recording it in lastJant. previewItem depends on that: if a preview were
// recorded, restoreItem would bring back the previewed rims instead of the player's own.
void Menu::ShowJantOnly(const std::vector<Ref<GameObject>>& set) {
    for (const Ref<GameObject>& rim : set)
        if (GameObject* o = rim.get())
            o->SetActive(true);
}

// Shows a set and makes it the one restoreItem returns to, so it is meant for rims that are really
// selected, not for previews.
void Menu::SetJant(const std::vector<Ref<GameObject>>& set) {
    ShowJantOnly(set);
    lastJant = set;
}

void Menu::ResetArray(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* g = o.get())
            g->SetActive(false);
}

void Menu::SetCurrentColor(int i) {
    if (Material* m = mat.get())
        m->SetColor("_Color", toColor(CarPaint::bodyColour(i)));
}

void Menu::SetCurrentWindowColor(int i) {
    if (Material* m = mat3.get())
        m->SetColor("_Color", toColor(CarPaint::garageWindowTint(i)));
}

// Item 0 stands for no neon and lights nothing. Other meshes are not switched off here, so a
// change from 2 to 4 needs neonMesh reset first, or both stay lit.
void Menu::SetCurrentNeonColor(int i) {
    if (i != 0)
        show(neonMesh, i);
}

void Menu::setCover(int index) {
    Material* m = mat.get();
    if (!m)
        return;
    // Item 0 and any index past the vector clear the texture, leaving the plain paint; cover[0] is
    // therefore never displayed. The cover sits on the same material as the body colour but in
    // another property, so changing one keeps the other.
    if (index > 0 && size_t(index) < cover.size())
        m->SetTexture("_MainTex", cover[size_t(index)]);
    else
        m->SetTexture("_MainTex", nullptr);
}

// Covers the categories whose items are one object each. Rims, body colour, window tint and cover
// give null because they are displayed through wheel sets or material properties, and applyItem
// and shownItem handle those four before asking here.
std::vector<Ref<GameObject>>* Menu::itemObjects(GarageCategory category) {
    switch (category) {
        case GarageCategory::Exhaust:
            return &egzoz;
        case GarageCategory::Driver:
            return &driver;
        case GarageCategory::Spoiler:
            return &spoyler;
        case GarageCategory::Decal:
            return &decal;
        case GarageCategory::Detail:
            return &detail;
        case GarageCategory::DetailOn:
            return &detailon;
        case GarageCategory::Neon:
            return &neonMesh;
        default:
            return nullptr;
    }
}

// Callers test the result for null before using it, so a value that matches no case is simply
// skipped.
std::vector<Ref<GameObject>>* Menu::lockIcons(GarageCategory category) {
    switch (category) {
        case GarageCategory::Rims:
            return &rimLocks;
        case GarageCategory::BodyColour:
            return &colorLocks;
        case GarageCategory::WindowTint:
            return &windowLocks;
        case GarageCategory::Exhaust:
            return &exhaustLocks;
        case GarageCategory::Spoiler:
            return &spoylerLocks;
        case GarageCategory::Decal:
            return &decalLocks;
        case GarageCategory::Detail:
            return &detailLocks;
        case GarageCategory::DetailOn:
            return &detailonLocks;
        case GarageCategory::Cover:
            return &coverLocks;
        case GarageCategory::Neon:
            return &neonLocks;
        case GarageCategory::Driver:
            return &driverLocks;
    }
    return nullptr;
}

// Puts an item on the car without touching the saved preferences or money. For rims it also
// updates lastJant, which is why previews go through previewItem instead.
void Menu::applyItem(GarageCategory category, int index) {
    switch (category) {
        case GarageCategory::Rims:
            ResetJant();
            if (const auto* set = rimSet(index))
                SetJant(*set);
            return;
        case GarageCategory::BodyColour:
            SetCurrentColor(index);
            return;
        case GarageCategory::WindowTint:
            SetCurrentWindowColor(index);
            return;
        case GarageCategory::Cover:
            setCover(index);
            return;
        case GarageCategory::Neon:
            SetCurrentNeonColor(index);
            return;  // the click hid them all
        default: {
            // The pointer is used unchecked: every category that reaches this branch has a vector
            // in itemObjects. A new category needs a case there or its own case here.
            auto* objects = itemObjects(category);
            ResetArray(*objects);
            show(*objects, index);
            return;
        }
    }
}

// Rims are the one category that needs separate treatment, since their way back is lastJant; the
// others are restored from the saved preference, which a preview does not write.
void Menu::previewItem(GarageCategory category, int index) {
    if (category == GarageCategory::Rims) {
        ResetJant();
        if (const auto* set = rimSet(index))
            ShowJantOnly(*set);
        return;
    }
    applyItem(category, index);
}

// Undoes a preview by displaying the player's selection again. It works because ItemClick saves a
// selection only for stock, free or owned items, and BoughtObject only on purchase.
void Menu::restoreItem(GarageCategory category) {
    const int saved = Prefs::GetInt(GarageCatalogue::info(category).selectionKey, 0);
    switch (category) {
        case GarageCategory::Rims: {
            ResetJant();
            // Rims come back from lastJant, not from the saved index. SetJant assigns its argument
            // to lastJant, so it is handed a copy rather than the member it is about to overwrite.
            const std::vector<Ref<GameObject>> set = lastJant;
            SetJant(set);
            return;
        }
        case GarageCategory::Neon:
            // applyItem does not hide neon meshes, so the previewed one has to be switched off
            // here before the saved one is lit.
            ResetArray(neonMesh);
            SetCurrentNeonColor(saved);
            return;
        default:
            applyItem(category, saved);
            return;
    }
}

// Works out the displayed item from the scene and materials, not from the preferences, so during a
// preview it reports the previewed item. -1 means that nothing displayed matches an item.
int Menu::shownItem(GarageCategory category) const {
    // itemObjects is not const, hence the cast; the vector is only read.
    auto* self = const_cast<Menu*>(this);
    switch (category) {
        case GarageCategory::Rims:
            for (size_t i = 0; i < allJants.size(); ++i)
                if (firstActive(allJants[i].jant) >= 0)
                    return int(i);
            return -1;
        case GarageCategory::BodyColour:
        case GarageCategory::WindowTint: {
            const Material* m = (category == GarageCategory::BodyColour ? mat : mat3).get();
            if (!m)
                return -1;
            // The first matching row wins, so if two rows had the same colour the lower index
            // would be reported.
            for (int i = 0; i < CarPaint::kRows; ++i) {
                const ColorBytes c = category == GarageCategory::BodyColour ? CarPaint::bodyColour(i)
                                                                            : CarPaint::garageWindowTint(i);
                if (m->GetColor("_Color") == toColor(c))
                    return i;
            }
            return -1;
        }
        case GarageCategory::Cover: {
            // No texture counts as item 0, mirroring setCover, which clears the texture for 0. A
            // texture that is not in the cover vector gives -1.
            const Material* m = mat.get();
            if (!m || !m->GetTexture("_MainTex"))
                return 0;
            for (size_t i = 1; i < cover.size(); ++i)
                if (cover[i] && cover[i] == m->GetTexture("_MainTex"))
                    return int(i);
            return -1;
        }
        case GarageCategory::Neon: {
            const int i = firstActive(neonMesh);
            // No lit mesh is the normal state of item 0, so it is reported as 0 rather than -1.
            return i < 0 ? 0 : i;
        }
        default:
            return firstActive(*self->itemObjects(category));
    }
}

// --- item handlers

void Menu::ItemClick(GarageCategory category, int index) {
    // Common path of all the item buttons. An item that needs no payment is applied and saved;
    // otherwise it is previewed, and then either the store opens or the buy offer does. Nothing is
    // saved on the paid path until confirmOffer.
    const GarageCategoryInfo& c = GarageCatalogue::info(category);
    const int price = GarageCatalogue::price(category, index);
    if (price < 0) {
        // A scene button with an index past the category's items: nothing to show or sell.
        Log::error("Menu: " + std::string(c.handler) + "(" + std::to_string(index) + ") is not an item (0.." +
                   std::to_string(GarageCatalogue::itemCount(category) - 1) + ")");
        return;
    }
    if (category == GarageCategory::Neon)
        ResetArray(neonMesh);  // for any index, before anything else
    // Stock, free or owned: selected at once, no offer, no money.
    if (index == 0 || price == 0 || Utilities::GetLockState(GarageCatalogue::boughtKey(category, index))) {
        applyItem(category, index);
        // An exhaust also selects its sound under a second key with the same index. Both writes go
        // into one SetMany call so that look and sound are saved together.
        std::vector<PrefWrite> selection{{c.selectionKey, int32_t(index)}};
        if (category == GarageCategory::Exhaust)
            selection.push_back({PrefKeys::egzozSound, int32_t(index)});
        Prefs::SetMany(selection);
        return;
    }
    previewItem(category, index);
    // The comparison is strict, so having exactly the price is enough: 500 in hand for an item at
    // 500 leads to the offer, while 499 restores the car and opens the store.
    if (Prefs::GetInt(PrefKeys::money, PrefKeys::moneyDefault) < price) {
        restoreItem(category);
        if (GameObject* p = storePanel.get())
            p->SetActive(true);
        if (GameObject* p = mainCanvas.get())
            p->SetActive(false);
        return;
    }
    openOffer(category, index);
}

void Menu::openOffer(GarageCategory category, int index) {
    GameObject* panel = buyPanel.get();
    if (panel)
        panel->SetActive(true);
    if (GameObject* p = mainCanvas.get())
        p->SetActive(false);
    // Take off what the earlier offer bound, then bind this one: a confirm only ever buys the item
    // last offered, once.
    if (Button* b = m_confirmButton.get())
        b->onClick.RemoveListener(m_confirmListener);
    if (Button* b = m_cancelButton.get())
        b->onClick.RemoveListener(m_cancelListener);
    m_confirmButton = nullptr;
    m_cancelButton = nullptr;
    if (!panel)
        return;
    // The order of the buttons in the panel decides their role: the first found confirms and the
    // second cancels. Swapping them in the scene would swap their meaning.
    const std::vector<Button*> buttons = panel->GetComponentsInChildren<Button>(true);
    if (buttons.size() < 2) {
        Log::error("Menu: the buy panel " + panel->name + " needs two buttons (confirm, cancel)");
        return;
    }
    m_confirmButton = buttons[0];
    m_cancelButton = buttons[1];
    // The category and index are captured by value, so each offer carries its own item and does
    // not depend on later clicks. The returned handles are kept because they are needed to remove
    // the listeners again.
    m_confirmListener =
        buttons[0]->onClick.AddListener([this, category, index] { confirmOffer(category, index); });
    m_cancelListener = buttons[1]->onClick.AddListener([this, category] { cancelOffer(category); });
}

void Menu::confirmOffer(GarageCategory category, int index) {
    // One press, one purchase: the offer is spent (a second press before the panel closes buys
    // nothing more).
    if (Button* b = m_confirmButton.get())
        b->onClick.RemoveListener(m_confirmListener);
    if (Button* b = m_cancelButton.get())
        b->onClick.RemoveListener(m_cancelListener);
    m_confirmButton = m_cancelButton = nullptr;
    if (GameObject* p = mainCanvas.get())
        p->SetActive(true);
    BoughtObject(category, index);
}

// The item is already on the car from the preview, so only the preferences, panel, lock icon and
// money display have to follow.
void Menu::BoughtObject(GarageCategory category, int index) {
    const GarageCategoryInfo& c = GarageCatalogue::info(category);
    std::vector<PrefWrite> selection{{c.selectionKey, int32_t(index)}};
    if (category == GarageCategory::Exhaust)
        selection.push_back({PrefKeys::egzozSound, int32_t(index)});
    // Money down, bought flag and selection in one commit.
    Utilities::BuyItem(GarageCatalogue::price(category, index), GarageCatalogue::boughtKey(category, index),
                       selection);
    if (GameObject* p = buyPanel.get())
        p->SetActive(false);
    if (auto* locks = lockIcons(category); locks && size_t(index) < locks->size())
        if (GameObject* icon = (*locks)[size_t(index)].get())
            icon->SetActive(false);
    // The preview left lastJant at the former rims. Without this, cancelling a later rim preview
    // would put those back instead of the set just bought.
    if (category == GarageCategory::Rims)
        if (const auto* set = rimSet(index))
            lastJant = *set;
    UpdateMoneyText();
}

// Drops the offer's listeners first, then swaps the panels back and undoes the preview. No money
// or preference is touched.
void Menu::cancelOffer(GarageCategory category) {
    if (Button* b = m_confirmButton.get())
        b->onClick.RemoveListener(m_confirmListener);
    if (Button* b = m_cancelButton.get())
        b->onClick.RemoveListener(m_cancelListener);
    m_confirmButton = m_cancelButton = nullptr;
    if (GameObject* p = mainCanvas.get())
        p->SetActive(true);
    if (GameObject* p = buyPanel.get())
        p->SetActive(false);
    restoreItem(category);
}

// This and the following handlers only fix the category; registerMenuTypes registers them by name,
// and the index is checked in ItemClick.
void Menu::JantClick(int index) {
    ItemClick(GarageCategory::Rims, index);
}
void Menu::ColorClick(int index) {
    ItemClick(GarageCategory::BodyColour, index);
}
void Menu::coverClick(int index) {
    ItemClick(GarageCategory::Cover, index);
}
void Menu::WindowClick(int index) {
    ItemClick(GarageCategory::WindowTint, index);
}
void Menu::ExhaustClick(int index) {
    ItemClick(GarageCategory::Exhaust, index);
}
void Menu::DriverClick(int index) {
    ItemClick(GarageCategory::Driver, index);
}
void Menu::NeonClick(int index) {
    ItemClick(GarageCategory::Neon, index);
}
void Menu::SpoilerClick(int index) {
    ItemClick(GarageCategory::Spoiler, index);
}
void Menu::DecalClick(int index) {
    ItemClick(GarageCategory::Decal, index);
}
void Menu::DetailClick(int index) {
    ItemClick(GarageCategory::Detail, index);
}
void Menu::DetailonClick(int index) {
    ItemClick(GarageCategory::DetailOn, index);
}

}  // namespace oto
