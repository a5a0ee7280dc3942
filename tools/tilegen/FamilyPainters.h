#pragma once

#include "TileFace.h"

class QPainter;

// One painter per tile family. Each draws only the symbols, inside
// geometry.content, onto a face that paintFace() has already drawn.
void paintBamboo(QPainter &painter, const FaceGeometry &geometry, int rank);
void paintCircles(QPainter &painter, const FaceGeometry &geometry, int rank);
void paintCharacters(QPainter &painter, const FaceGeometry &geometry, int rank);
void paintDragon(QPainter &painter, const FaceGeometry &geometry, int which);
void paintWind(QPainter &painter, const FaceGeometry &geometry, int which);
void paintFlower(QPainter &painter, const FaceGeometry &geometry, int which);
void paintSeason(QPainter &painter, const FaceGeometry &geometry, int which);
