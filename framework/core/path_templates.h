// The three predefined paths of 20 offsets that path-shape Actions start from.
#pragma once

#include "framework/core/action.h"

struct PathTemplateStep {
  double dx;
  double dy;
};

// Indexed by PATH_STRAIGHT, PATH_CLOCKWISE and PATH_COUNTERCLOCKWISE.
extern const PathTemplateStep PathTemplates[3][PATH_TEMPLATE_LENGTH];

// The template a shape code selects: anything other than straight or clockwise is
// counterclockwise.
const PathTemplateStep* path_template(PathShape shape);
