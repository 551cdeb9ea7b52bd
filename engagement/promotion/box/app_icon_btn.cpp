/*
 * Draws a game's icon and turns taps into store visits. SetApp hands in the game and its two image
 * paths, pointer events swap between them through SetTextureToImg, and Click raises onClick, where
 * Start has placed GoToRecommendedApp, before running the extra calls.
 */
#include "engagement/promotion/box/app_icon_btn.h"

#include "platform/engine/engine.h"
#include "platform/engine/component_on.h"
#include "platform/engine/params.h"
#include "platform/ui/image.h"
#include "shell/debug.h"
#include "shell/shell_context.h"

namespace RecGamesModule {
namespace {

ui::Image* ImageOf(const engine::NodeRef& node) { return engine::ComponentOn<ui::Image>(node); }

}  // namespace

void AppIconBtn::Configure(engine::Params& params) {
  ConfigureSelectable(params);
  rawImg = engine::NodeRef(params.NodeAt("rawImg"));
}

void AppIconBtn::Start() {
  if (!rawImg.Get()) rawImg = engine::NodeRef(&node());
  SetTextureToImg(false);
  // Clearing first keeps a repeated Start from opening the store twice per tap; it also drops
  // listeners added before Start.
  onClick.Clear();
  onClick.Subscribe([this] { GoToRecommendedApp(); });
}

void AppIconBtn::SetApp(const RecommendedGames::RecommendedGame& app, std::vector<engine::Call> additional) {
  rgApp = app;
  // The pictures themselves stay with the set; the icon draws by path.
  rgApp.imageNormal.reset();
  rgApp.imageSelected.reset();
  textureNormal = app.imagePathNormal;
  textureSelected = app.imagePathSelected;
  additionalOnClick = std::move(additional);
  // SetApp may come before Start, so the fallback to the own node is repeated here; otherwise the
  // first picture would have nowhere to go.
  if (!rawImg.Get()) rawImg = engine::NodeRef(&node());
  isPointerDown = false;
  SetTextureToImg(false);
}

std::string AppIconBtn::Shown() const {
  const ui::Image* image = ImageOf(rawImg);
  return image ? image->sprite() : std::string();
}

void AppIconBtn::SetTextureToImg(bool selected) {
  const std::string& wanted = selected ? textureSelected : textureNormal;
  ui::Image* image = ImageOf(rawImg);
  // An empty path leaves the current sprite alone, so Start can call this before SetApp has
  // supplied pictures.
  if (!image || wanted.empty() || wanted == image->sprite()) return;
  image->SetSprite(wanted);
}

void AppIconBtn::OnPointerDown(const ui::PointerInfo& info) {
  ui::Selectable::OnPointerDown(info);
  SetTextureToImg(true);
  isPointerDown = true;
}

void AppIconBtn::OnPointerUp(const ui::PointerInfo& info) {
  ui::Selectable::OnPointerUp(info);
  SetTextureToImg(false);
  isPointerDown = false;
}

void AppIconBtn::Click() {
  // A disabled button ignores direct calls as well, since OnClick and other callers share this
  // check.
  if (!Interactable()) return;
  onClick.Raise();
  if (!additionalOnClick.empty()) engine::InvokeAll(additionalOnClick, engine());
}

void AppIconBtn::AddOnClickListener(std::function<void()> action) { onClick.Subscribe(std::move(action)); }

void AppIconBtn::GoToRecommendedApp() {
  Debug::LogFormat("GoToRecommendedApp: {}", rgApp.defaultAppName);
  const ShellContext* context = engine().FindService<ShellContext>();
  if (context && context->services.address_opener && !rgApp.storeUrl.empty()) {
    context->services.address_opener->Open(rgApp.storeUrl);
  }
}

}  // namespace RecGamesModule
