// The screen UI: the loading and spinner canvases, and on the main canvas the start
// screen, the HUD with its bonus counters, the end-of-level panels, the settings panel and
// the no-internet lock, laid out on the 1080 x 1920 portrait reference. Later panels sit
// above earlier ones.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "engine/gfx/camera.hpp"
#include "game/application.hpp"
#include "game/offer_widgets.hpp"
#include "game/ui_builder.hpp"
#include "game/ui_palette.hpp"
#include "player/camera_rig_controller.hpp"
#include "ui/alert_icon_controller.hpp"
#include "ui/rv_decline_button_controller.hpp"
#include "ui/spinner_icon_controller.hpp"
#include "ui/sunburst_rotation_controller.hpp"
#include "ui/ui_level_progression_controller.hpp"

namespace ub = ui_builder;
using eng::Color;
using eng::Vec2;

namespace {

using namespace palette;
using ub::ref;

// A round-cornered button face with an icon in the middle.
eng::Node& iconButton(eng::World& world, const std::string& name, eng::Node& parent, Vec2 anchor,
                      Vec2 position, Vec2 size, const std::string& icon, Color face,
                      float iconShare = 0.62f) {
    // Builds the look only. No tap is attached here: the caller stores or names the returned node,
    // and connectButtons later puts the handler on it.
    eng::Node& button = ub::element(world, name, parent, anchor, position, size);
    ub::image(button, "rounded-rect", face);
    // The icon is a square cut from the shorter side, so a wide button does not stretch it: the
    // 460 x 130 privacy button with a share of 0.7 gets an icon of 91 x 91.
    const float side = std::min(size.x, size.y) * iconShare;
    ub::image(ub::element(world, name + "Icon", button, {0.5f, 0.5f}, {0, 0}, {side, side}), icon,
              kWhite);
    return button;
}

// One state of a settings switch: a coloured face filling the switch, with its icon.
eng::Node& switchFace(eng::World& world, const std::string& name, eng::Node& toggle,
                      const std::string& icon, Color face) {
    // The on and off faces are siblings that cover the same switch, so just one may be active at a
    // time. The tap handler goes on the switch itself and works whichever face shows.
    eng::Node& n = ub::fullScreen(world, name, toggle);
    ub::image(n, "rounded-rect", face);
    ub::image(ub::element(world, name + "Icon", n, {0.5f, 0.5f}, {0, 0}, {170, 170}), icon, kWhite);
    return n;
}

using Naming = UiNaming;

// A full-screen panel, hidden, whose own image is its background.
eng::Node& panel(eng::World& world, const std::string& field, eng::Node& main, Color background,
                 eng::Ref<eng::Node>& slot, const Naming& naming) {
    eng::Node& n = ub::fullScreen(world, field, main);
    ub::image(n, "", background);
    // Whatever a builder adds below this node stays hidden with it. A child needs its own
    // setActive(false) only if it must stay hidden after the panel appears, as
    // miniGameControlsContainer does.
    n.setActive(false);
    // The slot is a reference to one of the manager's fields, so it is already filled when the
    // caller goes on to add children.
    slot = ref(n);
    naming.node(field, n);
    return n;
}

// A round badge with an icon, the panel's title.
void badge(eng::World& world, const std::string& name, eng::Node& parent, Vec2 anchor,
           const std::string& icon, Color face, float size = 300) {
    eng::Node& n = ub::element(world, name, parent, anchor, {0, 0}, {size, size});
    ub::image(n, "circle", face);
    ub::image(
        ub::element(world, name + "Icon", n, {0.5f, 0.5f}, {0, 0}, {size * 0.6f, size * 0.6f}),
        icon, kWhite);
}

// A rewarded-video offer: the video camera, then what the video buys.
eng::Node& offerButton(eng::World& world, const std::string& field, eng::Node& parent, Vec2 anchor,
                       Vec2 size, const std::string& icon, Color face, eng::Ref<eng::Node>& slot,
                       const Naming& naming) {
    eng::Node& button = ub::element(world, field, parent, anchor, {0, 0}, size);
    ub::image(button, "rounded-rect", face);
    // Both icons are sized and spaced from the height alone. At 680 x 210 the side is 126 and the
    // centres lie 94.5 left and right of the middle, so the pair spans 315. In general it spans
    // 1.5 times the height, and a narrower button would let the icons stick out.
    const float side = size.y * 0.6f;
    ub::image(
        ub::element(world, field + "Video", button, {0.5f, 0.5f}, {-side * 0.75f, 0}, {side, side}),
        "icon-video", kWhite);
    ub::image(
        ub::element(world, field + "Icon", button, {0.5f, 0.5f}, {side * 0.75f, 0}, {side, side}),
        icon, kWhite);
    // The slot gives the manager direct access, while the name is what connectButtons looks up to
    // attach the tap. A button without its name would show but do nothing.
    slot = ref(button);
    naming.node(field, button);
    return button;
}

// Won: a trophy, then the winnings offer of the mini game or the way on.
eng::Node& buildCompletePanel(eng::World& world, GameManager& gm, eng::Node& main,
                              const Naming& naming) {
    eng::Node& p = panel(world, "panelComplete", main, kClearBlack, gm.ui.panelComplete, naming);
    // The trophy over slowly turning rays.
    eng::Node& rays = ub::element(world, "completeSunburst", p, {0.5f, 0.87f}, {0, 0}, {420, 420});
    ub::image(rays, "sunburst", kGold.withAlpha(0.45f));
    rays.add<SunburstRotationController>();
    badge(world, "completeBadge", p, {0.5f, 0.87f}, "icon-trophy", kGold, 220);
    eng::Node& controls =
        ub::element(world, "miniGameControlsContainer", p, {0.5f, 0.3f}, {0, 0}, {1080, 600});
    // Hidden apart from the panel, so the trophy can show without the winnings offer and its
    // buttons.
    controls.setActive(false);
    // buildUi reads this slot right after this function returns and hands the node to
    // buildWinningsOffer as the parent of the slider and the video button.
    gm.ui.miniGameControlsContainer = ref(controls);
    naming.node("miniGameControlsContainer", controls);
    gm.ui.declineWinningsMultipliedButton = ub::ref(
        declineButton(world, "declineWinningsMultipliedButton", controls, {0.5f, 0.15f}, naming));
    // There is no slot in gm.ui for this button, so its name is the only way connectButtons can
    // reach it. Its centre sits 40 above the container's top edge, clear of the slider bar inside.
    naming.node("closeMiniGameButton",
                iconButton(world, "closeMiniGameButton", controls, {1, 1}, {-90, 40}, {100, 100},
                           "icon-close", kButton, 0.5f));
    return p;
}

// Lost: revive and skip for a video, or the way on.
void buildFailPanel(eng::World& world, GameManager& gm, eng::Node& main, const Naming& naming) {
    eng::Node& p = panel(world, "panelFail", main, kClearBlack, gm.ui.panelFail, naming);
    // The column is spaced by screen shares. On a height of 1920 the revive button is centred at
    // 921.6 and the skip button at 691.2. Their half heights of 105 and 80 leave a gap of about
    // 45, so making either much taller needs new anchors.
    badge(world, "failBadge", p, {0.5f, 0.68f}, "icon-close", kClose);
    offerButton(world, "reviveButton", p, {0.5f, 0.48f}, {680, 210}, "icon-heart", kOffer,
                gm.ui.reviveButton, naming);
    offerButton(world, "skipLevelButton", p, {0.5f, 0.36f}, {560, 160}, "icon-skip", kSkip,
                gm.ui.skipLevelButton, naming);
    gm.ui.declineSkipLevelButton =
        ub::ref(declineButton(world, "declineSkipLevelButton", p, {0.5f, 0.24f}, naming));
}

// After a paid revive: a tap anywhere runs on.
void buildRevivePanel(eng::World& world, GameManager& gm, eng::Node& main, const Naming& naming) {
    // The panel node itself is the button: connectButtons puts the handler on it, and the heart
    // and tap icons are only pictures. The light backdrop, a quarter opaque, keeps the run visible
    // behind it.
    eng::Node& p =
        panel(world, "panelRevive", main, Color{0, 0, 0, 0.25f}, gm.ui.panelRevive, naming);
    ub::image(ub::element(world, "reviveHeart", p, {0.5f, 0.6f}, {0, 0}, {260, 260}), "icon-heart",
              kClose);
    ub::image(ub::element(world, "reviveTap", p, {0.5f, 0}, {0, 500}, {140, 140}), "icon-tap",
              kWhite.withAlpha(0.85f));
}

// The bonus level for a video, or pass.
void buildBonusLevelPrompt(eng::World& world, GameManager& gm, eng::Node& main,
                           const Naming& naming) {
    eng::Node& p = panel(world, "panelBonusLevelPrompt", main, kClearBlack,
                         gm.ui.panelBonusLevelPrompt, naming);
    eng::Node& image =
        ub::element(world, "bonusLevelPromptImage", p, {0.5f, 0.62f}, {0, 0}, {440, 440});
    // The slot holds the image component, while the name below is registered for its node.
    gm.ui.bonusLevelPromptImage = eng::Ref<eng::Image>(ub::image(image, "icon-gift", kGold));
    naming.node("bonusLevelPromptImage", image);
    // offerButton needs a slot to fill, but the manager keeps none for this button. The local
    // reference is dropped on return, the node stays in the tree, and connectButtons finds it by
    // name.
    eng::Ref<eng::Node> play;
    offerButton(world, "playBonusLevelButton", p, {0.5f, 0.4f}, {680, 210}, "icon-play", kOffer,
                play, naming);
    gm.ui.declineBonusLevelButton =
        ub::ref(declineButton(world, "declineBonusLevelButton", p, {0.5f, 0.28f}, naming));
}

// A town block finished: a check mark and an OK.
void buildMetaItemsCompletePanel(eng::World& world, GameManager& gm, eng::Node& main,
                                 const Naming& naming) {
    eng::Node& p =
        panel(world, "panelMetaItemsComplete", main, kDim, gm.ui.panelMetaItemsComplete, naming);
    badge(world, "metaItemsCompleteBadge", p, {0.5f, 0.58f}, "icon-check", kOffer);
    // Reached by name alone, like the other buttons without a slot, so the string here and the one
    // in connectButtons must stay the same.
    naming.node("metaItemsCompleteOkButton",
                iconButton(world, "metaItemsCompleteOkButton", p, {0.5f, 0.38f}, {0, 0}, {420, 160},
                           "icon-check", kOffer, 0.6f));
}

}  // namespace

// Creates the nodes and fills the manager's references, but attaches few taps itself.
// connectButtons works from those references and names, so it has to run after this. The camera
// rig must already be set in gm.cast, because the last step reads its lens.
void Application::buildUi(GameManager& gm) {
    eng::World& world = engine_.world();

    // Shown until the publisher service is ready.
    eng::Node& loading = ub::canvas(world, "loadingCanvas", 100);
    // The background is fully opaque, unlike the dim one of the spinner canvas, so nothing of the
    // screens being built behind it shows through.
    ub::image(ub::fullScreen(world, "loadingBackground", loading), "", Color{0.16f, 0.5f, 0.9f, 1});
    eng::Node& loadingSpinner =
        ub::element(world, "loadingSpinner", loading, {0.5f, 0.45f}, {0, 0}, {160, 160});
    ub::image(loadingSpinner, "icon-spinner", kWhite);
    loadingSpinner.add<SpinnerIconController>();
    gm.ui.loadingCanvas = ref(loading);
    name("loadingCanvas", loading);

    eng::Node& spinner = ub::canvas(world, "spinnerCanvas", 90);
    ub::image(ub::fullScreen(world, "spinnerDim", spinner), "", kDim);
    eng::Node& spinnerIcon =
        ub::element(world, "spinnerIcon", spinner, {0.5f, 0.5f}, {0, 0}, {160, 160});
    ub::image(spinnerIcon, "icon-spinner", kWhite);
    spinnerIcon.add<SpinnerIconController>();
    gm.ui.spinnerCanvas = ref(spinner);
    name("spinnerCanvas", spinner);

    eng::Node& main = ub::canvas(world, "mainCanvas", 0);
    gm.ui.mainCanvas = ref(main);
    name("mainCanvas", main);

    // The start panel first, so the HUD above it stays readable.
    buildStartPanel(gm, main);
    buildHud(gm, main);

    // The end-of-level panels, above the HUD and below the settings.
    const Naming naming = uiNaming();
    // This has to come before the next two calls, which add to the panel it returns. The winnings
    // offer also dereferences miniGameControlsContainer without a null check, and that slot is
    // filled in here.
    eng::Node& complete = buildCompletePanel(world, gm, main, naming);
    buildWinningsOffer(gm, complete, *gm.ui.miniGameControlsContainer.get());
    buildSkinMeter(gm, complete);
    buildFailPanel(world, gm, main, naming);
    buildRevivePanel(world, gm, main, naming);
    buildBonusLevelPrompt(world, gm, main, naming);
    buildMetaItemsCompletePanel(world, gm, main, naming);

    // The order decides what covers what: settings lie over the end-of-level panels, and the shop
    // screen lies over the settings.
    buildSettingsPanel(gm, main);
    buildShopScreen(gm, main);

    // While the connection is gone: covers everything and takes every touch.
    eng::Node& locked = ub::fullScreen(world, "panelLockedForNoInternet", main);
    ub::image(locked, "", kDim);
    ub::image(ub::element(world, "noInternetIcon", locked, {0.5f, 0.5f}, {0, 0}, {240, 240}),
              "icon-no-wifi", kWhite);
    locked.setActive(false);
    gm.ui.panelLockedForNoInternet = ref(locked);
    name("panelLockedForNoInternet", locked);

    buildAnimationCamera(gm);
}

void Application::buildStartPanel(GameManager& gm, eng::Node& main) {
    eng::World& world = engine_.world();
    // A clear tap area over the whole screen: a tap anywhere not on a button starts.
    eng::Node& start = ub::fullScreen(world, "panelStart", main);
    ub::image(start, "", kClear);
    gm.ui.panelStart = ref(start);
    name("panelStart", start);

    // The bar hangs below the level title: it is centred 330 under the top edge and 60 high, so it
    // covers 300 to 360, while the HUD's title ends at 195 and the bonus title at 280.
    eng::Node& progress =
        ub::element(world, "levelProgressBar", start, {0.5f, 1}, {0, -330}, {700, 60});
    gm.catalogue.levelProgressBar =
        eng::Ref<UiLevelProgressionController>(progress.add<UiLevelProgressionController>());
    name("levelProgressBar", progress);

    eng::Node& settings = iconButton(world, "settingsButton", start, {1, 1}, {-110, -150},
                                     {130, 130}, "icon-settings", kButton);
    gm.ui.settingsButton = ref(settings);
    name("settingsButton", settings);

    // The heights along the bottom are fitted to each other: the upgrade row covers 190 to 410,
    // this icon 440 to 560, and the shop button starts at 595. Moving one means checking its
    // neighbours.
    ub::image(ub::element(world, "tapToStart", start, {0.5f, 0}, {0, 500}, {120, 120}), "icon-tap",
              kWhite.withAlpha(0.85f));

    // Opens the shop (connected with the other buttons); the tap never starts the run.
    eng::Node& shop = iconButton(world, "shopButton", start, {0, 0}, {140, 680}, {170, 170},
                                 "icon-shop", kButton);
    gm.ui.shopButton = ref(shop);
    name("shopButton", shop);
    // As a child of the shop button the badge moves and hides with it. Its centre is 18 inside the
    // top right corner and its radius is 32, so it sticks out by 14 on both sides.
    eng::Node& alert = ub::element(world, "alertIcon", shop, {1, 1}, {-18, -18}, {64, 64});
    ub::image(alert, "circle", kAlert);
    ub::label(world, "alertMark", alert, {0.5f, 0.5f}, {0, 2}, {64, 64}, "!", 46);
    alert.add<AlertIconController>();
    alert.setActive(false);
    gm.ui.alertIcon = ref(alert);
    name("alertIcon", alert);

    // The cross-promotion stand-in mirrors the shop; a tap on it is not a start tap.
    eng::Node& promo =
        ub::element(world, "publisherCrossPromo", start, {1, 0}, {-140, 680}, {160, 160});
    ub::image(promo, "badge-more-games", kWhite);
    // The empty handler is needed: it makes the picture a button of its own, so the touch does not
    // go to the start panel behind it and begin a run.
    ub::button(promo, [] {});
    gm.ui.publisherCrossPromo = ref(promo);
    name("publisherCrossPromo", promo);

    // Three upgrade buttons in a row, above the banner strip.
    eng::Node& upgrades =
        ub::element(world, "upgradeButtonsContainer", start, {0.5f, 0}, {0, 300}, {900, 220});
    gm.ui.upgradeButtonsContainer = ref(upgrades);
    name("upgradeButtonsContainer", upgrades);
    // Each card gets its own tap handler while it is built, which is why the upgrade buttons do
    // not appear in connectButtons.
    buildUpgradeButtons(gm, upgrades);
}

void Application::buildHud(GameManager& gm, eng::Node& main) {
    eng::World& world = engine_.world();
    eng::Node& hud = ub::fullScreen(world, "panelHUD", main);
    gm.ui.panelHUD = ref(hud);
    name("panelHUD", hud);
    eng::Label& level = ub::label(world, "levelText", hud, {0.5f, 1}, {0, -150}, {600, 90}, "", 64);
    gm.ui.levelText = eng::Ref<eng::Label>(level);
    text("levelText", level);
    // The wallet, top left: it pulses when it changes.
    eng::Node& gems = ub::element(world, "gemContainer", hud, {0, 1}, {200, -150}, {300, 100});
    ub::image(ub::element(world, "gemIcon", gems, {0, 0.5f}, {50, 0}, {84, 84}), "icon-gem",
              kWhite);
    eng::Label& gemCount =
        ub::label(world, "gemText", gems, {0, 0.5f}, {190, 0}, {200, 90}, "0", 60);
    // The label box is 200 wide around 190, so left-aligned digits begin at 90, right beside the
    // gem, which ends at 92. A growing amount then extends to the right and never over the icon.
    gemCount.alignment = eng::TextAlign::Left;
    gm.wallet.gemContainer = ref(gems);
    gm.wallet.gemText = eng::Ref<eng::Label>(gemCount);
    name("gemContainer", gems);
    text("gemText", gemCount);
    eng::Label& bonus = ub::label(world, "bonusLevelTitleText", hud, {0.5f, 1}, {0, -240},
                                  {600, 80}, "奖励关卡", 52);
    // Visibility belongs to the node, not to the label component. The title has its own strip, 200
    // to 280 below the top edge, so it can show together with the level text, which ends at 195.
    bonus.node().setActive(false);
    gm.ui.bonusLevelTitleText = eng::Ref<eng::Label>(bonus);
    text("bonusLevelTitleText", bonus);
    // The box runs from 20 to 220 across, just left of the bonus title's box, which starts at 240,
    // so the two can show side by side at nearly the same height.
    eng::Label& timer = ub::label(world, "timerText", hud, {0, 1}, {120, -260}, {200, 80}, "0", 48);
    timer.node().setActive(false);
    gm.ui.timerText = eng::Ref<eng::Label>(timer);
    text("timerText", timer);

    // The way out of the town, top right; it shows only in the town.
    eng::Node& closeTown = iconButton(world, "closeMetaGameButton", hud, {1, 1}, {-110, -150},
                                      {150, 150}, "icon-close", kButton, 0.5f);
    // It has the same anchor and offset as the settings button and, with the HUD above the start
    // panel, would cover it. It therefore has to stay hidden while the start screen is in use.
    closeTown.setActive(false);
    gm.ui.closeMetaGameButton = ref(closeTown);
    name("closeMetaGameButton", closeTown);

    // The end-of-level bonus counters under the level title; the boss row shows only after
    // a boss hit, and the reset hides both with their container.
    eng::Node& counters =
        ub::element(world, "bonusControlsContainer", hud, {0.5f, 1}, {0, -420}, {560, 260});
    counters.setActive(false);
    gm.bonus.bonusControlsContainer = ref(counters);
    name("bonusControlsContainer", counters);
    // Builds the icon and count of one row and returns the label for the manager's slot. The icon
    // covers 100 to 200 and the left-aligned text starts at 210, so the counts of both rows line
    // up. The field string names the label and, with a suffix, the icon.
    auto counterRow = [&](eng::Node& parent, const std::string& icon, Color tint,
                          const std::string& field) -> eng::Label& {
        ub::image(ub::element(world, field + "Icon", parent, {0, 0.5f}, {150, 0}, {100, 100}), icon,
                  tint);
        eng::Label& label =
            ub::label(world, field, parent, {0, 0.5f}, {390, 0}, {360, 110}, "x 0", 84);
        label.alignment = eng::TextAlign::Left;
        label.color = tint;
        text(field, label);
        return label;
    };
    // The two rows are 130 high and fill the 260 of the container exactly, one from the top and
    // one from the bottom. This row has no slot of its own because it shows and hides with the
    // container.
    eng::Node& standard =
        ub::element(world, "standardBonusRow", counters, {0.5f, 1}, {0, -65}, {560, 130});
    gm.bonus.standardBonusText =
        eng::Ref<eng::Label>(counterRow(standard, "icon-gem", kGold, "standardBonusText"));
    eng::Node& boss =
        ub::element(world, "bossBonusControlsContainer", counters, {0.5f, 0}, {0, 65}, {560, 130});
    // Hidden in addition to the container, so showing the counters brings up only the standard row
    // until this one is switched on as well.
    boss.setActive(false);
    gm.bonus.bossBonusControlsContainer = ref(boss);
    name("bossBonusControlsContainer", boss);
    gm.bonus.bossBonusText =
        eng::Ref<eng::Label>(counterRow(boss, "icon-trophy", kBossBonus, "bossBonusText"));

    eng::Label& debug =
        ub::label(world, "debugText", hud, {0, 0.5f}, {420, 0}, {800, 1600}, "", 22);
    debug.alignment = eng::TextAlign::Left;
    gm.dev.debugText = eng::Ref<eng::Label>(debug);
    // The flag is read once, here, so it must be set before the UI is built.
    debug.node().setActive(gm.dev.enableDebugText);
}

void Application::buildSettingsPanel(GameManager& gm, eng::Node& main) {
    eng::World& world = engine_.world();
    // The dim backdrop takes every touch, so nothing under the panel can be tapped.
    eng::Node& panel = ub::fullScreen(world, "panelSettings", main);
    ub::image(panel, "", kDim);
    panel.setActive(false);
    gm.ui.panelSettings = ref(panel);
    name("panelSettings", panel);

    eng::Node& card = ub::element(world, "settingsCard", panel, {0.5f, 0.5f}, {0, 0}, {800, 940});
    ub::image(card, "rounded-rect", kCard);
    ub::image(ub::element(world, "settingsTitleIcon", card, {0.5f, 1}, {0, -130}, {130, 130}),
              "icon-settings", kWhite);
    name("closeSettingsButton", iconButton(world, "closeSettingsButton", card, {1, 1}, {-85, -85},
                                           {110, 110}, "icon-close", kClose, 0.5f));

    // Each switch shows its on or its off face; the manager picks which.
    struct Switch {
        const char* button;
        float x;
        const char* onIcon;
        const char* offIcon;
        const char* onField;
        const char* offField;
        // Pointers to the manager's own slots, so that one loop can fill different fields for the
        // two switches. They are used only inside the loop, while gm is certain to exist.
        eng::Ref<eng::Node>* onImage;
        eng::Ref<eng::Node>* offImage;
    };
    for (const Switch& s :
         {Switch{"toggleSoundButton", -185, "icon-sound-on", "icon-sound-off", "soundOnImage",
                 "soundOffImage", &gm.ui.soundOnImage, &gm.ui.soundOffImage},
          Switch{"toggleHapticsButton", 185, "icon-haptics-on", "icon-haptics-off", "hapticOnImage",
                 "hapticOffImage", &gm.ui.hapticOnImage, &gm.ui.hapticOffImage}}) {
        // The switches are centred at 185 left and right of the card's middle and are 300 wide.
        // That leaves 70 between them and 65 to each edge of the 800 wide card, so a third one
        // would not fit in this row.
        eng::Node& toggle = ub::element(world, s.button, card, {0.5f, 0.5f}, {s.x, 20}, {300, 300});
        name(s.button, toggle);
        eng::Node& on = switchFace(world, s.onField, toggle, s.onIcon, kSwitchOn);
        eng::Node& off = switchFace(world, s.offField, toggle, s.offIcon, kSwitchOff);
        // Both switches are built showing on, whatever the player's setting is. To show off, the
        // manager has to hide one face and show the other.
        off.setActive(false);
        *s.onImage = ref(on);
        *s.offImage = ref(off);
        name(s.onField, on);
        name(s.offField, off);
    }

    name("privacyButton", iconButton(world, "privacyButton", card, {0.5f, 0}, {0, 150}, {460, 130},
                                     "icon-privacy", kButton, 0.7f));
}

void Application::buildAnimationCamera(GameManager& gm) {
    eng::World& world = engine_.world();
    // A second camera for the pregame fly-over, hidden until it plays; it sees what the
    // rig's camera sees.
    eng::Node& node = world.createNode("AnimationCamera");
    // The camera is created even if the rig or its camera is absent. It then keeps its default
    // lens, and the manager's slot is still filled.
    eng::Camera& camera = node.add<eng::Camera>();
    if (CameraRigController* rig = gm.cast.camRig.get())
        if (eng::Node* rigCamera = rig->camera.get())
            if (const eng::Camera* main = rigCamera->get<eng::Camera>()) {
                // Only the lens is copied, not the position or rotation, and only once. A later
                // change to the rig camera's field of view or planes does not reach this one.
                camera.fieldOfView = main->fieldOfView;
                camera.nearPlane = main->nearPlane;
                camera.farPlane = main->farPlane;
            }
    node.setActive(false);
    gm.cast.animationCamera = ref(node);
}

void Application::connectButtons(GameManager& gm) {
    // The handlers outlive this call, so each keeps its own copy of this reference instead of gm.
    // It is resolved again on every tap, and a tap after the manager is gone does nothing.
    eng::Ref<GameManager> manager(gm);
    auto call = [manager](void (GameManager::*handler)()) {
        return [manager, handler] {
            if (GameManager* m = manager.get()) (m->*handler)();
        };
    };
    // The start tap acts on the touch itself, so the same touch starts the run.
    if (eng::Node* start = gm.ui.panelStart.get())
        ub::button(*start, call(&GameManager::OnPlayerTappedStart), true);
    // A slot that was not filled is skipped, so the button stays without a tap instead of stopping
    // the setup.
    if (eng::Node* settings = gm.ui.settingsButton.get())
        ub::button(*settings, call(&GameManager::OnUserTappedSettingsButton));
    if (eng::Node* shop = gm.ui.shopButton.get())
        ub::button(*shop, call(&GameManager::OnUserPressedShopButton));
    // These buttons have no slots in gm.ui, so they are found by the names given in
    // buildSettingsPanel. Each toggle has one handler for both directions, because the tap lands
    // on the switch and not on a face.
    const std::pair<const char*, void (GameManager::*)()> settingsButtons[] = {
        {"closeSettingsButton", &GameManager::OnUserTappedCloseSettingsButton},
        {"toggleSoundButton", &GameManager::OnUserTappedToggleSound},
        {"toggleHapticsButton", &GameManager::OnUserTappedToggleHaptics},
        {"privacyButton", &GameManager::OnUserTappedPrivacyButton},
    };
    // An unknown name is passed over silently. After renaming a button, change the string here
    // too, or it will still show but no longer react.
    for (const auto& [field, handler] : settingsButtons)
        if (eng::Node* n = engine_.uiNames().find(field)) ub::button(*n, call(handler));

    // The end-of-level panels. The revive panel acts on the touch itself, like the start.
    if (eng::Node* revive = gm.ui.panelRevive.get())
        ub::button(*revive, call(&GameManager::OnPlayerTappedRevivePanel), true);
    // The strings must match the builders letter for letter, including the spelling of
    // getWinningsMultipledButton. Some of these buttons also have slots in gm.ui, but all are
    // looked up by name here, so one table serves both kinds.
    const std::pair<const char*, void (GameManager::*)()> outcomeButtons[] = {
        {"getWinningsMultipledButton", &GameManager::OnPlayerTappedMultiplyWinningsButton},
        {"declineWinningsMultipliedButton",
         &GameManager::OnPlayerTappedDoNotMultiplyWinningsButton},
        {"closeMiniGameButton", &GameManager::OnPlayerTappedCloseMiniGame},
        {"reviveButton", &GameManager::OnPlayerTappedReviveButton},
        {"skipLevelButton", &GameManager::OnPlayerTappedSkipLevelButton},
        {"declineSkipLevelButton", &GameManager::OnPlayerTappedDoNotSkipLevelButton},
        {"playBonusLevelButton", &GameManager::OnPlayerTappedPlayBonusLevel},
        {"declineBonusLevelButton", &GameManager::OnPlayerTappedDoNotPlayBonusLevel},
        {"metaItemsCompleteOkButton", &GameManager::OnPlayerTappedMetaItemsCompleteOkButton},
        {"closeMetaGameButton", &GameManager::OnPlayerTappedCloseMetaGame},
    };
    for (const auto& [field, handler] : outcomeButtons)
        if (eng::Node* n = engine_.uiNames().find(field)) ub::button(*n, call(handler));
}
