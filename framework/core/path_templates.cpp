// The straight, clockwise and counterclockwise templates of 20 offsets.
#include "framework/core/path_templates.h"

// The arcs rise 0.1 above their start halfway and land 0.2 to the side; each table is
// written out in full so the numbers are the ones animations were tuned with.
const PathTemplateStep PathTemplates[3][PATH_TEMPLATE_LENGTH] = {
    {
        {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0},
        {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0},
        {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0},
        {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0}, {0.01, 0},
    },
    {
        {0.002, 0.016},  {0.002, 0.016},  {0.006, 0.014},  {0.01, 0.012},   {0.01, 0.012},
        {0.012, 0.01},   {0.012, 0.01},   {0.014, 0.006},  {0.016, 0.002},  {0.016, 0.002},
        {0.016, -0.002}, {0.016, -0.002}, {0.014, -0.006}, {0.012, -0.01},  {0.012, -0.01},
        {0.01, -0.012},  {0.01, -0.012},  {0.006, -0.014}, {0.002, -0.016}, {0.002, -0.016},
    },
    {
        {-0.002, 0.016},  {-0.002, 0.016},  {-0.006, 0.014},  {-0.01, 0.012},   {-0.01, 0.012},
        {-0.012, 0.01},   {-0.012, 0.01},   {-0.014, 0.006},  {-0.016, 0.002},  {-0.016, 0.002},
        {-0.016, -0.002}, {-0.016, -0.002}, {-0.014, -0.006}, {-0.012, -0.01},  {-0.012, -0.01},
        {-0.01, -0.012},  {-0.01, -0.012},  {-0.006, -0.014}, {-0.002, -0.016}, {-0.002, -0.016},
    },
};

const PathTemplateStep* path_template(PathShape shape) {
  switch (static_cast<int>(shape)) {
    case PATH_STRAIGHT:
      return PathTemplates[PATH_STRAIGHT];
    case PATH_CLOCKWISE:
      return PathTemplates[PATH_CLOCKWISE];
    default:
      return PathTemplates[PATH_COUNTERCLOCKWISE];
  }
}
