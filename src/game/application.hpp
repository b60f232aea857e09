#pragma once
// The game as both front ends run it: builds the start scene on the engine (camera rig,
// canvases and panels, the level templates, and the "GameManager" object with its
// editor values), after which the engine's frames run the game. The services must be
// attached to the engine's world before, and outlive, the application.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/engine.hpp"
#include "engine/ui/label.hpp"
#include "game/game_content.hpp"
#include "game/game_manager.hpp"
#include "platform/services.hpp"
#include "player/head_skin_templates.hpp"

struct UiNaming;

class Application {
  public:
    // Builds the scene. `config` holds editor values by component and field name
    // ({"GameManager": {...}}) that replace what the content says; problems with it are
    // reported and the application is not built.
    static std::unique_ptr<Application> create(eng::Engine& engine, platform::Services& services,
                                               const GameContent& content,
                                               const nlohmann::json& config,
                                               content::Problems& problems);

    GameManager& gameManager() const { return *gameManager_.get(); }
    // Every label a player reads, by the name of the field that holds it.
    const std::map<std::string, eng::Ref<eng::Label>>& texts() const { return texts_; }
    // The hat templates, by name: what a head skin's headPrefab names.
    const HeadSkinTemplates& headSkinTemplates() const { return headSkins_; }

  private:
    explicit Application(eng::Engine& engine) : engine_(engine) {}
    void buildAudio(GameManager& gm);
    void buildCamera(GameManager& gm);
    void buildDroppedHead(GameManager& gm);
    // The shop's display stand: the figure's turning stand, a podium and its own camera,
    // hidden until the shop opens.
    void buildShopDemoStage(GameManager& gm);
    void buildUi(GameManager& gm);
    // Parts of buildUi (application_ui.cpp).
    void buildStartPanel(GameManager& gm, eng::Node& mainCanvas);
    // One marker per position of a level set (application_progress_bar.cpp).
    void buildProgressMarkers(GameManager& gm);
    void buildHud(GameManager& gm, eng::Node& mainCanvas);
    // Speed, taller and wider in a row on the start screen (application_upgrades.cpp).
    void buildUpgradeButtons(GameManager& gm, eng::Node& container);
    void buildSettingsPanel(GameManager& gm, eng::Node& mainCanvas);
    // The slider, the gems won and the multiply button (application_winnings.cpp).
    void buildWinningsOffer(GameManager& gm, eng::Node& completePanel, eng::Node& controls);
    // The free-skin meter and its claim (application_skin_meter.cpp).
    void buildSkinMeter(GameManager& gm, eng::Node& completePanel);
    void buildAnimationCamera(GameManager& gm);
    // The shop screen (application_shop.cpp), then its skins and looks from the content.
    void buildShopScreen(GameManager& gm, eng::Node& mainCanvas);
    void applyShopContent(GameManager& gm, const GameContent& content);
    void buildLevelTemplates(GameManager& gm, const GameContent& content,
                             content::Problems& problems);
    void applyCatalogue(GameManager& gm, const GameContent& content);
    void connectButtons(GameManager& gm);
    void name(const std::string& field, eng::Node& node);
    void text(const std::string& field, eng::Label& label);
    // name() and text() for the builders that take them as a pair.
    UiNaming uiNaming();

    eng::Engine& engine_;
    eng::Ref<GameManager> gameManager_;
    std::map<std::string, eng::Ref<eng::Node>> levelTemplates_;
    std::map<std::string, eng::Ref<eng::Label>> texts_;
    HeadSkinTemplates headSkins_;
};
