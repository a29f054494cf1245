// The camera, zoom, screen shake and the off-screen tolerance.
#include "com/tessary/Engine.h"
#include "com/tessary/engine/EngineWatcher.h"
#include "com/tessary/engine/RootSprite.h"
#include "com/tessary/engine/SceneActor.h"
#include "com/tessary/engine/SceneLayer.h"
#include "runtime/Trace.h"

#include <algorithm>

namespace com::tessary {

// Places the view over the scene and handles zoom, shake state and off-screen margins.
// cameraFollow and setZoom both end in moveCamera, which turns a view centre into a top-left
// corner, optionally clamps it to the scene and stores it multiplied by SCALE. The view size has
// to be updated before that call, since the corner is computed from it.
void Engine::moveCamera(double x, double y) {
    const double oldX = cameraX;
    const double oldY = cameraY;
    double centreX = x;
    double centreY = y;
    if (camera) {
        camera->setLocation(x, y);
        centreX = camera->realX;
        centreY = camera->realY;
    }
    cameraX = centreX - screenWidthHalf;
    cameraY = centreY - screenHeightHalf;
    // With a view 320 wide and a scene of 640, centre 100 gives -60 and is raised to 0, while
    // centre 600 gives 440 and is lowered to 320.
    if (limitCameraToScene) {
        // The upper bound first: a scene smaller than the view keeps it at 0.
        cameraX = std::max(0.0, std::min(cameraX, static_cast<double>(sceneWidth - screenWidth)));
        cameraY = std::max(0.0, std::min(cameraY, static_cast<double>(sceneHeight - screenHeight)));
    }
    cameraX *= SCALE;
    cameraY *= SCALE;
    if (auto* w = watcher(); w && (cameraX != oldX || cameraY != oldY)) w->cameraMoved(cameraX, cameraY);
    if (zoomMultiplier != 1 && isHUDZoomable && hudLayer) {
        hudLayer->setX(-cameraX / SCALE);
        hudLayer->setY(-cameraY / SCALE);
    }
}

void Engine::cameraFollow(const ActorPtr& actor, bool, bool) {
    if (!actor) return;
    moveCamera(actor->colX + actor->cacheWidth * 0.5, actor->colY + actor->cacheHeight * 0.5);
}

void Engine::setZoom(double zoom) {
    if (zoom <= 0) {
        RT_TRACE("com.tessary.Engine", "You cannot set Zoom less than or equal to 0");
        return;
    }
    zoomMultiplier = zoom;
    screenScaleX = unzoomedScaleX * zoom;
    screenScaleY = unzoomedScaleY * zoom;
    root->setScaleX(screenScaleX);
    root->setScaleY(screenScaleY);
    screenWidth = static_cast<int>(root->logicalWidth() * (1 / zoom));
    screenWidthHalf = static_cast<int>(screenWidth * 0.5);
    screenHeight = static_cast<int>(root->logicalHeight() * (1 / zoom));
    screenHeightHalf = static_cast<int>(screenHeight * 0.5);
    setColorBackground();
    root->setScrollRect(0, 0, screenWidth * SCALE, screenHeight * SCALE);
    // With a camera object the centre is kept through the zoom. Without one the old top-left
    // corner is kept: adding the new half size to it gives the centre that moveCamera expects.
    if (camera) {
        moveCamera(camera->realX, camera->realY);
    } else {
        moveCamera(cameraX / SCALE + screenWidthHalf, cameraY / SCALE + screenHeightHalf);
    }
    // The inverse scale cancels the root's zoom, so the HUD keeps its size: at zoom 2 it is scaled
    // by 0.5.
    if (!isHUDZoomable && hudLayer) {
        hudLayer->setScaleX(1 / zoom);
        hudLayer->setScaleY(1 / zoom);
    }
}

void Engine::shakeScreen(double intensity, double duration) {
    shakeIntensity = intensity;
    shakeTimer = static_cast<int>(MS_PER_SEC * duration);
    isShaking = true;
    if (auto* w = watcher()) w->screenShaken(intensity, duration);
}

void Engine::stopShakingScreen() {
    shakeTimer = 0;
    isShaking = false;
    // Puts master back at the origin so that no shake offset remains.
    if (master) {
        master->setX(0);
        master->setY(0);
    }
}

void Engine::setOffscreenTolerance(int top, int left, int bottom, int right) {
    paddingTop = top;
    paddingLeft = left;
    paddingBottom = bottom;
    paddingRight = right;
}

}  // namespace com::tessary
