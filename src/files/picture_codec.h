// The picture file format on its own: 7500 records of one colour index
// each, column by column, as text. No machine behind it.
#pragma once

namespace pixmora {
} // namespace pixmora
