/*
 * Hands the given cell grid straight on to the host.
 */
#include "platform/cell_grid.h"

#include "platform/host.h"

namespace pixmora {

void show_cell_grid(const CellGrid& grid) {
    host::set_cell_grid(grid);
}

} // namespace pixmora
