// The shop screen on the main canvas: the demo figure shows through the clear upper
// third; below it the two tabs, a 3 x 4 grid of skin buttons per tab with the tab's
// unlock button, and the gems-for-a-video button; the gem counter top right and the
// close cross top left. The controls are named "shop.<field>" (and ".<index>") for the
// tools.
#include <string>
#include <vector>

#include "game/application.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "shop/purchase_rv_button_controller.hpp"
#include "shop/shop_button_container_controller.hpp"
#include "shop/shop_button_controller.hpp"
#include "shop/shop_content.hpp"
#include "shop/shop_controller.hpp"
#include "shop/skin_progression_controller.hpp"
#include "shop/tab_container_controller.hpp"
#include "shop/tab_controller.hpp"
#include "shop/unlock_button_controller.hpp"
#include "shop/upgrade_button_controller.hpp"

namespace ub = ui_builder;
using eng::Color;
using eng::Vec2;

namespace {

using namespace palette;

// The grid: three columns, four rows, under the tabs.
constexpr int kColumns = 3;
// Cells are larger than the buttons, so a 270 by 200 button in a 300 by 220 cell leaves gaps of 30
// across and 20 down. Changing one size without the other closes the gaps or makes touch areas
// overlap.
constexpr float kCellWidth = 300, kCellHeight = 220;
constexpr Vec2 kButtonSize{270, 200};
// Rows step down from here by kCellHeight: 1010, 790, 570 and 350. The first row's top edge is at
// 1110, just under the tabs, which end at 1130. The fourth row's bottom edge is at 250, just above
// the unlock and video buttons, which reach up to 235. Moving the grid or adding a row uses up
// these margins.
constexpr float kGridTop = 1010;  // centre of the first row, above the bottom edge

// A framed face: a shadow under it, the outline, and the fill inset in it.
struct Frame {
    // Plain pointers to images that belong to scene nodes. The struct owns nothing and is meant to
    // be read right after frame() returns, when callers turn the pointers into refs.
    eng::Image *shadow, *outline, *fill;
};
// The shadow and the outline are siblings under the button, while the fill is a child of the
// outline. Anything that moves or scales the outline's node therefore carries the fill along and
// leaves the shadow in place. The shadow is created first so that it lies behind, 10 units lower.
// The fill is 16 smaller in both directions, which leaves an 8 unit border of outline on each
// side.
Frame frame(eng::World& world, const std::string& name, eng::Node& button, Vec2 size) {
    Frame f{};
    f.shadow = &ub::image(ub::element(world, name + "Shadow", button, {0.5f, 0.5f}, {0, -10}, size),
                          "rounded-rect", kDark);
    f.outline = &ub::image(ub::element(world, name + "Outline", button, {0.5f, 0.5f}, {0, 0}, size),
                           "rounded-rect", kWhite);
    f.fill = &ub::image(ub::element(world, name + "Fill", f.outline->node(), {0.5f, 0.5f}, {0, 0},
                                    {size.x - 16, size.y - 16}),
                        "rounded-rect", kWhite);
    return f;
}

// Starts with empty text, placed by its offset from the parent's centre. Whoever holds the ref
// must set the text before anything shows.
eng::Label& shopLabel(eng::World& world, const std::string& name, eng::Node& parent, Vec2 position,
                      Vec2 size, float fontSize) {
    return ub::label(world, name, parent, {0.5f, 0.5f}, position, size, "", fontSize);
}

}  // namespace

// Creates the nodes and controllers and links them through refs; most colours, prices and skins
// come later from applyShopContent, which finds the controllers through the refs stored here. A
// ref left unset here means that the matching settings are skipped there without a message.
void Application::buildShopScreen(GameManager& gm, eng::Node& main) {
    eng::World& world = engine_.world();
    // The controller's node stays active; the screen is its container.
    eng::Node& root = ub::fullScreen(world, "shop", main);
    ShopController& shop = root.add<ShopController>();
    gm.ui.shop = ub::ref(shop);
    name("shop", root);

    // Clear over the demo figure, yet it takes every touch: nothing under the shop reacts.
    eng::Node& screen = ub::fullScreen(world, "mainUIContainer", root);
    ub::image(screen, "", kClear);
    shop.mainUIContainer = ub::ref(screen);
    name("shop.mainUIContainer", screen);
    // Centred 650 above the bottom edge and 1300 tall, so it covers exactly 0 to 1300 and leaves
    // what is above it clear for the figure.
    ub::image(ub::element(world, "shopCard", screen, {0.5f, 0}, {0, 650}, {1080, 1300}),
              "rounded-rect", kCard);

    eng::Node& close = ub::element(world, "closeButton", screen, {0, 1}, {110, -150}, {130, 130});
    ub::image(close, "rounded-rect", kClose);
    ub::image(ub::element(world, "closeIcon", close, {0.5f, 0.5f}, {0, 0}, {66, 66}), "icon-close",
              kWhite);
    // The callback keeps a ref, not a reference to the local, and looks the controller up at each
    // press. If the controller has gone by then, the press does nothing. The other buttons of this
    // screen follow the same pattern.
    eng::Ref<ShopController> shopRef = ub::ref(shop);
    ub::button(close, [shopRef] {
        if (ShopController* s = shopRef.get()) s->OnUserPressedCloseButton();
    });
    name("shop.closeButton", close);

    // Opaque and as tall as the start screen's settings button under it, which it hides.
    eng::Node& gems = ub::element(world, "gemCounter", screen, {1, 1}, {-190, -150}, {300, 140});
    ub::image(gems, "rounded-rect", kCard);
    ub::image(ub::element(world, "gemCounterIcon", gems, {0, 0.5f}, {60, 0}, {76, 76}), "icon-gem",
              kWhite);
    // Anchored to the counter's left edge: the icon takes 22 to 98 and the number 100 to 280 of
    // the 300 units, so a longer number has little room to grow.
    eng::Label& gemCount =
        ub::label(world, "gemCountText", gems, {0, 0.5f}, {190, 0}, {180, 90}, "0", 56);
    shop.gemCountText = ub::ref(gemCount);
    text("shop.gemCountText", gemCount);

    // The tabs: a body and a hat, each drawn with a skin's own picture.
    eng::Node& tabsNode = ub::element(world, "tabs", screen, {0.5f, 0}, {0, 1190}, {920, 130});
    TabContainerController& tabs = tabsNode.add<TabContainerController>();
    shop.tabs = ub::ref(tabs);
    name("shop.tabs", tabsNode);
    // Index 0 is the body and index 1 the head. The tabGrids table below keeps the same order, and
    // the names "shop.tabs.0" and "shop.unlockButtons.0" both rely on it.
    const char* const tabIcons[] = {"shop-skinBody-orange", "shop-skinHead-Cap"};
    for (int i = 0; i < 2; ++i) {
        const std::string field = "shop.tabs." + std::to_string(i);
        // Each tab is 440 wide and centred 235 off the middle, so they span -455 to -15 and 15 to
        // 455, inside the 920 wide row with a gap of 30.
        eng::Node& tabNode = ub::element(world, "tab" + std::to_string(i), tabsNode, {0.5f, 0.5f},
                                         {i == 0 ? -235.0f : 235.0f, 0}, {440, 120});
        TabController& tab = tabNode.add<TabController>();
        Frame f = frame(world, "tab", tabNode, {440, 120});
        tab.buttonOutline = ub::ref(*f.outline);
        tab.buttonFill = ub::ref(*f.fill);
        ub::image(ub::element(world, "tabIcon", tabNode, {0.5f, 0.5f}, {0, 0}, {100, 100}),
                  tabIcons[i], kWhite);
        tab.text = ub::ref(shopLabel(world, "tabText", tabNode, {0, 0}, {440, 120}, 40));
        tabs.tabs.push_back(ub::ref(tab));
        eng::Ref<TabController> tabRef = ub::ref(tab);
        ub::button(tabNode, [tabRef] {
            if (TabController* t = tabRef.get()) t->OnTabPressed();
        });
        name(field, tabNode);
    }

    // One grid and one unlock button per tab; the tab that is not shown is hidden whole.
    const struct {
        const char* field;
        ShopSkin::SkinType type;
        // Points at the shop's own field, so that one loop body can fill bodyButtons on the first
        // pass and headButtons on the second.
        eng::Ref<ShopButtonContainerController>* slot;
    } tabGrids[] = {{"bodyButtons", ShopSkin::SkinType::Body, &shop.bodyButtons},
                    {"headButtons", ShopSkin::SkinType::Head, &shop.headButtons}};
    for (int t = 0; t < 2; ++t) {
        const std::string field = std::string("shop.") + tabGrids[t].field;
        // Full screen so that the offsets of its buttons count from the screen's bottom edge, as
        // kGridTop expects. The unlock button is a child too, so hiding this node hides the tab's
        // whole content.
        eng::Node& gridNode = ub::fullScreen(world, tabGrids[t].field, screen);
        ShopButtonContainerController& container = gridNode.add<ShopButtonContainerController>();
        container.skinType = tabGrids[t].type;
        *tabGrids[t].slot = ub::ref(container);
        name(field, gridNode);
        for (int k = 0; k < shop_content::kButtonsPerTab; ++k) {
            const std::string buttonField = field + "." + std::to_string(k);
            // The column is k % 3 shifted to -1, 0 or 1, and the row is k / 3 in whole numbers.
            // Button 7 gives column 1 and row 2, so x is 0 and y is 1010 - 2 * 220 = 570. The
            // division must happen before the cast to float, or the buttons of one row would step
            // downwards.
            const Vec2 at{static_cast<float>(k % kColumns - 1) * kCellWidth,
                          kGridTop - static_cast<float>(k / kColumns) * kCellHeight};
            eng::Node& buttonNode = ub::element(world, "skinButton" + std::to_string(k), gridNode,
                                                {0.5f, 0}, at, kButtonSize);
            ShopButtonController& button = buttonNode.add<ShopButtonController>();
            Frame f = frame(world, "skinButton", buttonNode, kButtonSize);
            button.shadow = ub::ref(*f.shadow);
            button.outline = ub::ref(*f.outline);
            button.fill = ub::ref(*f.fill);
            // No picture yet; it belongs to the skin shown on the button. Raised by 26, its lower
            // edge is at -42, so the price strip, whose top is at -38, covers just 4 units of it.
            button.itemImage = ub::ref(ub::image(
                ub::element(world, "itemImage", buttonNode, {0.5f, 0.5f}, {0, 26}, {136, 136}), "",
                kWhite));
            button.questionMarkImage =
                ub::ref(ub::image(ub::element(world, "questionMarkImage", buttonNode, {0.5f, 0.5f},
                                              {0, 12}, {110, 110}),
                                  "circle-outline", kWhite));
            // A video skin: the face dims a little, the camera in its corner and the caption
            // below keep the picture in sight.
            eng::Node& rv =
                ub::element(world, "rvOverlay", buttonNode, {0.5f, 0.5f}, {0, 0}, kButtonSize);
            // The camera and the caption hang on this image's node, so switching that node off
            // removes the whole video look at once.
            button.rvOverlay = ub::ref(ub::image(rv, "rounded-rect", Color{0, 0, 0, 0.35f}));
            button.videoIcon = ub::ref(
                ub::image(ub::element(world, "videoIcon", rv, {0.5f, 0.5f}, {80, 62}, {60, 60}),
                          "icon-video", kWhite));
            // Created before the caption so that it lies behind it, 3 units to the right and 3
            // lower.
            button.videoTextShadow =
                ub::ref(shopLabel(world, "videoTextShadow", rv, {3, -63}, {200, 50}, 40));
            button.videoText = ub::ref(shopLabel(world, "videoText", rv, {0, -60}, {200, 50}, 40));
            // The two labels hold separate texts. Both are set together here, and a later change
            // must write both too, or the old word shows as the shadow.
            button.videoText->text = button.videoTextShadow->text = "AD";
            button.videoTextShadow->color = kDark;
            // A gem skin: its price on a strip along the bottom.
            eng::Node& strip = ub::element(world, "gemOverlay", buttonNode, {0.5f, 0}, {0, 34},
                                           {kButtonSize.x - 24, 56});
            button.gemOverlay = ub::ref(ub::image(strip, "rounded-rect", kDark));
            button.gemFill = ub::ref(
                ub::image(ub::element(world, "gemFill", strip, {0, 0.5f}, {40, 0}, {44, 44}),
                          "icon-gem", kWhite));
            // Like the caption, the price is two labels with separate texts, so a new price has to
            // go into both.
            button.gemPriceTextShadow =
                ub::ref(shopLabel(world, "gemPriceTextShadow", strip, {22, -3}, {160, 56}, 40));
            button.gemPriceTextShadow->color = kDark;
            eng::Label& price = shopLabel(world, "gemPriceTextFill", strip, {20, 0}, {160, 56}, 40);
            button.gemPriceTextFill = ub::ref(price);
            // The list position equals k, so it matches both the place in the grid and the index
            // in the control's name.
            container.buttons.push_back(ub::ref(button));
            eng::Ref<ShopButtonController> buttonRef = ub::ref(button);
            ub::button(buttonNode, [buttonRef] {
                if (ShopButtonController* b = buttonRef.get()) b->OnUserPressedButton();
            });
            name(buttonField, buttonNode);
            // The front label alone is registered, since the shadow repeats the same price.
            text(buttonField + ".price", price);
        }

        const std::string unlockField = "shop.unlockButtons." + std::to_string(t);
        // Centred at -250 with a width of 440, it spans -470 to -30. The video button mirrors it
        // from 30 to 470, leaving 60 between them.
        eng::Node& unlockNode =
            ub::element(world, "unlockButton", gridNode, {0.5f, 0}, {-250, 150}, {440, 170});
        UnlockButtonController& unlock = unlockNode.add<UnlockButtonController>();
        Frame f = frame(world, "unlockButton", unlockNode, {440, 170});
        unlock.shadow = ub::ref(*f.shadow);
        unlock.outline = ub::ref(*f.outline);
        unlock.fill = ub::ref(*f.fill);
        // Icon, gem and amount are children of the outline, created after the fill so that they
        // lie over it, and they move with the button's face.
        ub::image(
            ub::element(world, "unlockIcon", f.outline->node(), {0, 0.5f}, {90, 0}, {100, 100}),
            "icon-gift", kWhite);
        ub::image(
            ub::element(world, "unlockGem", f.outline->node(), {0.5f, 0.5f}, {20, 0}, {60, 60}),
            "icon-gem", kWhite);
        eng::Label& amount = ub::label(world, "amountText", f.outline->node(), {1, 0.5f}, {-100, 0},
                                       {180, 90}, "", 60);
        unlock.amountText = ub::ref(amount);
        container.unlockButton = ub::ref(unlock);
        eng::Ref<UnlockButtonController> unlockRef = ub::ref(unlock);
        ub::button(unlockNode, [unlockRef] {
            if (UnlockButtonController* u = unlockRef.get()) u->OnUserPressedButton();
        });
        name(unlockField, unlockNode);
        text(unlockField + ".amountText", amount);
    }

    // A child of the screen and not of a grid, so it stays in place whichever tab is open.
    eng::Node& rvNode =
        ub::element(world, "purchaseRVButton", screen, {0.5f, 0}, {250, 150}, {440, 170});
    PurchaseRVButtonController& rv = rvNode.add<PurchaseRVButtonController>();
    Frame f = frame(world, "purchaseRVButton", rvNode, {440, 170});
    rv.shadow = ub::ref(*f.shadow);
    rv.outline = ub::ref(*f.outline);
    rv.fill = ub::ref(*f.fill);
    rv.videoIcon = ub::ref(ub::image(
        ub::element(world, "videoIcon", f.outline->node(), {0, 0.5f}, {90, 0}, {100, 100}),
        "icon-video", kWhite));
    ub::image(ub::element(world, "rvGem", f.outline->node(), {0.5f, 0.5f}, {20, 0}, {60, 60}),
              "icon-gem", kWhite);
    eng::Label& rvAmount =
        ub::label(world, "amountText", f.outline->node(), {1, 0.5f}, {-100, 0}, {180, 90}, "", 60);
    rv.amountText = ub::ref(rvAmount);
    shop.purchaseRVButton = ub::ref(rv);
    eng::Ref<PurchaseRVButtonController> rvRef = ub::ref(rv);
    ub::button(rvNode, [rvRef] {
        if (PurchaseRVButtonController* b = rvRef.get()) b->OnUserPressedButton();
    });
    name("shop.purchaseRVButton", rvNode);
    text("shop.purchaseRVButton.amountText", rvAmount);

    // Hidden last, once everything is linked. Hiding the container and not the root keeps the
    // controller's own node active while the shop is closed.
    screen.setActive(false);
}

// Needs the shop screen, the upgrade buttons, the skin meter and the hat templates to exist
// already. Without a shop it returns at once, so the upgrade buttons and the skin meter get no
// values either. Any other missing target is skipped on its own.
void Application::applyShopContent(GameManager& gm, const GameContent& content) {
    ShopController* shop = gm.ui.shop.get();
    if (!shop) return;
    content::Problems ignored;  // checked with the rest of the content already
    const shop_content::ShopContent read = shop_content::readShopContent(content.shop, ignored);
    // Head skins wear the hats built from templates/head_skins.json.
    const shop_content::HeadPrefabLookup hats = [this](const std::string& name) {
        // Looks in headSkins_ when makeSkins asks, so the templates must be loaded before this
        // method runs.
        return headSkins_.find(name);
    };
    std::vector<std::string> unresolved;  // the checker refuses content with any
    shop->skins = shop_content::makeSkins(read, hats, unresolved);
    const struct {
        ShopButtonContainerController* container;
        // Refers into `read`, which lives until the end of the method, so the table must not
        // outlive it.
        const shop_content::TabButtons& settings;
    } tabs[] = {{shop->bodyButtons.get(), read.bodyButtons},
                {shop->headButtons.get(), read.headButtons}};
    for (const auto& t : tabs) {
        if (!t.container) continue;
        // The cast selects the colour part of the container, so the assignment overwrites those
        // values alone. The skin type, the buttons and the unlock button linked by buildShopScreen
        // stay as they are. The casts below work the same way for their settings.
        static_cast<ShopButtonColors&>(*t.container) = t.settings.colors;
        if (UnlockButtonController* u = t.container->unlockButton.get())
            static_cast<UnlockButtonSettings&>(*u) = t.settings.unlockButton;
    }
    if (PurchaseRVButtonController* rv = shop->purchaseRVButton.get())
        static_cast<PurchaseRVButtonSettings&>(*rv) = read.purchaseRVButton;
    if (TabContainerController* t = shop->tabs.get()) static_cast<ShopTabColors&>(*t) = read.tabs;
    // Each upgrade button takes the price and colours of its type.
    for (const shop_content::UpgradeButtonEntry& entry : read.upgradeButtons)
        for (const eng::Ref<UpgradeButtonController>& b : gm.upgradeButtons)
            if (UpgradeButtonController* button = b.get();
                button && button->upgradeType == entry.upgradeType)
                static_cast<UpgradeButtonSettings&>(*button) = entry.settings;
    // Copied field by field, so a new setting reaches the meter only if a line is added here.
    if (SkinProgressionController* meter = gm.ui.skinProgression.get()) {
        const SkinProgressionSettings& p = read.skinProgression;
        meter->startingProgressionPercent = p.startingProgressionPercent;
        meter->incrementalProgressionPercent = p.incrementalProgressionPercent;
        meter->preAnimationDelay = p.preAnimationDelay;
        meter->animationDuration = p.animationDuration;
        meter->punchScaleAmount = p.punchScaleAmount;
        meter->punchScaleDuration = p.punchScaleDuration;
        meter->orderedSkinNames = p.orderedSkinNames;
    }
}
