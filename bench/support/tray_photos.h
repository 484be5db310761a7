// Tray photos made from the project's own cap painter, with everything about them known: caps at
// random places and turns (some touching) on a textured neutral tray, lit unevenly through a
// coloured light, slightly blurred and saved as JPEG. The capture tests and benchmark measure
// detection and colour correction against what was painted.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <array>
#include <cstdint>
#include <vector>

struct TrayPhotoOptions {
    int width = 1200;
    int height = 900;
    int caps = 24;
    double diameter = 0;          // pixels; 0 chooses one that covers about a third of the tray
    int designs = 0;              // distinct cap designs drawn; 0 gives every cap its own, fewer repeat them
    double touchingShare = 0.2;   // share of caps laid against one already on the tray
    double castStrength = 0.2;    // 0: neutral light; 0.2 a clearly tinted lamp
    double gradient = 0.15;       // light falls off by this share from the centre to a corner
    double blurSigma = 1.0;       // pixels
    int jpegQuality = 88;
    int overexposedCaps = 0;      // the first caps laid, lit by a glare that clips their colours
    int blurredCaps = 0;          // the next ones, out of focus
    uint32_t seed = 1;
};

struct TrayCap {
    QPointF centre;       // pixels of the photo
    double radius = 0;    // outer radius of the crimped rim
    double turnDegrees = 0;
    int design = 0;       // CapStyleFor(design, kTrayDesigns)
    bool overexposed = false;
    bool blurred = false;
};

inline constexpr int kTrayDesigns = 335;

struct TrayPhoto {
    QByteArray jpeg;                  // the photo as a camera would save it
    QImage photo;                     // the JPEG decoded
    std::array<double, 3> light{};    // linear gains of the lamp's colour (luminance 1)
    double exposure = 1;              // linear scale of the whole scene, keeping highlights below white
    std::vector<TrayCap> caps;
};

// Paints a tray photo. Fewer caps than asked are laid when the tray has no room for them.
TrayPhoto PaintTrayPhoto(const TrayPhotoOptions& options);

// Cap i of the tray as the photo would show it under even neutral light at the same exposure, on a
// transparent square of side ceil(2 x radius) + 4 with the cap centred.
QImage CleanTrayCap(const TrayPhoto& tray, int i);

// The mean colour, in linear light, of the disc of `radius` around `centre` in an sRGB picture.
std::array<double, 3> MeanLinearColour(const QImage& picture, QPointF centre, double radius);
