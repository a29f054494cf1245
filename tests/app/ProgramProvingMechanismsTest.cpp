// The program on the mechanisms' proving ground (the proving grounds over
// the game's pack, started with its configuration): ten seconds headless trace no fault,
// and two pictures 160 steps apart show the two shooters' shots flying
// along their rows while the shooters keep their places.
#include "framework/display/BitmapData.h"

#include "support/GlTestWindow.h"
#include "support/app/PackProgram.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace program_proving_mechanisms_test {

namespace {

using testsupport::PackProgram;

const char* const FAULTS[] = {"Could not load", "Could not init", "Invalid field:", "Warning: Behavior does not exist", "Error"};
const std::vector<std::string> CONFIG = {"--config", "config/game-config-proving-mechanisms.json"};

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 12) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) return false;
    return true;
}

// The placeholder colours: the shot (1206), the shooters (1204, 1208).
constexpr std::uint32_t SHOT = 0x6fd962, RIGHT_SHOOTER = 0xd9627b, LEFT_SHOOTER = 0xd97b62;

// Pixels of a colour in a box of stage pixels (the stage is 320 x 180).
struct Patch {
    int pixels = 0;
    double x = 0, y = 0;  // their mean, in stage pixels
    int left = 320, top = 180, right = -1, bottom = -1;  // their bounds
};
Patch find(const fw::BitmapData& image, std::uint32_t rgb, int x0, int y0, int x1, int y1) {
    const double sx = image.get_width() / 320.0, sy = image.get_height() / 180.0;
    Patch p;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (near(static_cast<std::uint32_t>(image.getPixel(static_cast<int>((x + 0.5) * sx), static_cast<int>((y + 0.5) * sy))) & 0xffffff, rgb)) {
                ++p.pixels;
                p.x += x;
                p.y += y;
                p.left = std::min(p.left, x);
                p.top = std::min(p.top, y);
                p.right = std::max(p.right, x);
                p.bottom = std::max(p.bottom, y);
            }
    if (p.pixels > 0) {
        p.x /= p.pixels;
        p.y /= p.pixels;
    }
    return p;
}

TEST(ProgramProvingMechanisms, TenSecondsHeadlessTraceNoFault) {
    PackProgram program(PackProgram::PROVING);
    std::vector<std::string> args = CONFIG;
    args.insert(args.end(), {"--backend", "dummy"});
    auto r = program.run(args, 600);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* fault : FAULTS) EXPECT_EQ(r.out.find(fault), std::string::npos) << fault << "\n" << r.out;
}

TEST(ProgramProvingMechanisms, ShotsFlyAlongTheirRowsWhileTheShootersStandStill) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) BK_SKIP_WITHOUT_DISPLAY("no display");
    PackProgram program(PackProgram::PROVING);
    // The shooter firing right stands at (16, 40), the one firing left at
    // (288, 72); a shot is 8 px high at its shooter's height. Between the
    // walls, beside neither shooter.
    struct Row {
        const char* name;
        int y0, y1;
    };
    const Row rows[] = {{"fired right", 40, 48}, {"fired left", 72, 80}};
    Patch shots[2][2], shooters[2][2];
    const int steps[2] = {300, 460};
    for (int i = 0; i < 2; ++i) {
        const std::string name = "mechanisms-" + std::to_string(steps[i]) + ".png";
        auto r = program.run(CONFIG, steps[i], name);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto image = program.picture(name);
        ASSERT_TRUE(image);
        for (int row = 0; row < 2; ++row) shots[i][row] = find(*image, SHOT, 32, rows[row].y0, 288, rows[row].y1);
        shooters[i][0] = find(*image, RIGHT_SHOOTER, 0, 0, 320, 180);
        shooters[i][1] = find(*image, LEFT_SHOOTER, 0, 0, 320, 180);
    }
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(rows[row].name);
        ASSERT_GT(shots[0][row].pixels, 4) << "no shot at step " << steps[0];
        ASSERT_GT(shots[1][row].pixels, 4) << "no shot at step " << steps[1];
        EXPECT_GT(std::abs(shots[0][row].x - shots[1][row].x), 8) << "the shot did not move";
        ASSERT_GT(shooters[0][row].pixels, 20);
        // Its picture changes with its animation; its box stays.
        EXPECT_EQ(shooters[0][row].left, shooters[1][row].left) << "the shooter moved";
        EXPECT_EQ(shooters[0][row].top, shooters[1][row].top) << "the shooter moved";
        EXPECT_EQ(shooters[0][row].right, shooters[1][row].right) << "the shooter moved";
        EXPECT_EQ(shooters[0][row].bottom, shooters[1][row].bottom) << "the shooter moved";
    }
}

}  // namespace

}  // namespace program_proving_mechanisms_test
