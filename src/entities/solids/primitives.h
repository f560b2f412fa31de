// The primitive solids: the nine classes, their data extraction, their
// regeneration and their edits by values.
#pragma once

#include "entities/solids/block_solid.h"
#include "entities/solids/cone_solid.h"
#include "entities/solids/cylinder_solid.h"
#include "entities/solids/ellipsoid_solid.h"
#include "entities/solids/primitive_data.h"
#include "entities/solids/primitive_edit.h"
#include "entities/solids/primitive_regen.h"
#include "entities/solids/prism_solid.h"
#include "entities/solids/pyramid_solid.h"
#include "entities/solids/slab_solid.h"
#include "entities/solids/sphere_solid.h"
#include "entities/solids/torus_solid.h"
