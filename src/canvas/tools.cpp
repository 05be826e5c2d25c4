/*
 * Builds the tool objects from the rows of kToolRows and finds tools by name. A row's tool picks
 * the class, and its cursor and shape are passed to the constructor.
 */
#include "canvas/tools.h"

#include "canvas/paint_tools.h"
#include "canvas/selection.h"
#include "canvas/shape_tool.h"

namespace pixmora {
namespace {

std::unique_ptr<ToolObject> make_tool(const ToolRow& row) {
    switch (row.tool) {
    case Tool::Brush:
        return std::make_unique<BrushTool>(row.cursor);
    case Tool::Eraser:
        return std::make_unique<EraserTool>(row.cursor);
    case Tool::Fill:
        return std::make_unique<FillTool>(row.cursor, FillReach::Connected);
    case Tool::Replace:
        return std::make_unique<FillTool>(row.cursor, FillReach::WholePicture);
    case Tool::Shade:
        return std::make_unique<ShadeTool>(row.cursor);
    case Tool::Select:
        return std::make_unique<SelectTool>(row.cursor);
    case Tool::Line:
    case Tool::Rectangle:
    case Tool::FilledRectangle:
    case Tool::Ellipse:
    case Tool::FilledEllipse:
        break;
    }
    // One class serves the five shape tools; row.shape must be set, since ShapeTool calls it
    // without a check.
    return std::make_unique<ShapeTool>(row.cursor, row.shape);
}

} // namespace

Tool tool_named(std::string_view name) {
    for (const ToolRow& row : kToolRows) {
        if (row.name == name) {
            return row.tool;
        }
    }
    return Tool::Brush;
}

std::string_view tool_name(Tool tool) {
    return tool_row(tool).name;
}

ToolSet make_tools() {
    ToolSet tools;
    // Row k is tool number k, as tools.h asserts, so the set can be indexed by Tool.
    for (std::size_t k = 0; k < kToolRows.size(); ++k) {
        tools[k] = make_tool(kToolRows[k]);
    }
    return tools;
}

} // namespace pixmora
