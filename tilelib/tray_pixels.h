// Pixel access shared by the tray capture's steps: the photo seen by OpenCV without a copy,
// reduced grey pictures, and sampling along the rays of a circle.
#pragma once

#include <QImage>
#include <QPointF>
#include <opencv2/core.hpp>

// The photo's pixels as an OpenCV matrix (4 channels, B G R A in memory), sharing the QImage's data.
cv::Mat PhotoPixels(const QImage& photo);

// The photo reduced by `scale` (at most 1) as smoothed grey floats, the scale at which the caps'
// rims are looked for.
struct GreyView {
    cv::Mat grey;        // CV_32F
    double scale = 1;    // view pixels per photo pixel
};
GreyView MakeGreyView(const QImage& photo, double scale, double smoothing);

// The grey value at a point of the view, bilinear; 0 outside.
float SampleGrey(const cv::Mat& grey, double x, double y);

// Where the rim of the circle (centre, radius; view pixels) shows its strongest edge along each of
// `rays` rays, searched from `inner` to `outer` times the radius: the radius of the edge and its
// strength (grey levels per pixel), or a strength of 0 where the ray leaves the view. Of edges at
// least `comparable` times as strong as the strongest, the innermost counts: outside a rim there
// may be the softer edge of its shadow, never inside it.
struct RimEdge {
    double angle = 0;
    double radius = 0;
    double strength = 0;
    double step = 0;     // grey difference across the edge, over a tenth of the radius
};
void FindRimEdges(const cv::Mat& grey, QPointF centre, double radius, double inner, double outer, int rays,
                  std::vector<RimEdge>& edges, float comparable = 1);
