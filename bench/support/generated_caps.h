// Cap-like photos drawn in memory and libraries of them, for benchmarks that need a realistic
// library without reading one from disk.
#pragma once

#include <QImage>
#include <cstdint>
#include <random>
#include <vector>

class TTilelib;

// A square photo of a bottle cap: a pale background, a rim, a coloured face and a few printed
// marks, so its 8 x 8 colour grid has structure and changes when the photo turns.
QImage generatedCapPhoto(int side, std::mt19937& gen);

// Tiles 0..count-1 (count <= 1025) from generated photos, with the 13 signatures a library
// stores: the photo's, then the photo's turned clockwise by k x 30 degrees for k = 0..11.
// All tiles enabled, use counts 0. Returns the photos, tile by tile.
std::vector<QImage> fillGeneratedCapLibrary(TTilelib& lib, int count, uint32_t seed, int side = 96);
