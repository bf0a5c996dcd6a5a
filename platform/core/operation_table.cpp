/*
 * Builds the tables that find operations by name, starting from a copy of the base rows and
 * merging the class's own rows into it.
 */
#include "platform/core/operation_table.h"

#include "platform/core/log.h"

namespace th {

std::string_view arg_kind_name(ArgKind kind) {
    switch (kind) {
    case ArgKind::none:
        return "no argument";
    case ArgKind::boolean:
        return "bool";
    case ArgKind::integer:
        return "int";
    case ArgKind::real:
        return "float";
    case ArgKind::string:
        return "string";
    case ArgKind::object:
        return "object";
    }
    return "?";
}

OperationTable::OperationTable(std::string_view class_name, std::initializer_list<Operation> rows)
    : OperationTable(class_name, empty(), rows) {}

OperationTable::OperationTable(std::string_view class_name, const OperationTable& base,
                               std::initializer_list<Operation> rows)
    : rows_(base.rows_) {
    for (const Operation& op : rows) {
        // A class may redefine an inherited name; a name twice in one class is a slip.
        bool replaced = false;
        for (Operation& have : rows_)
            if (have.name == op.name) {
                // Overwriting in place keeps the inherited position: base rows a, b with own rows
                // b, c give a, the new b, c.
                have = op;
                replaced = true;
            }
        // With no such name in the base, the row just replaced came from this same class.
        if (replaced && base.find(op.name) == nullptr)
            log_error("{}: operation '{}' is listed twice", class_name, op.name);
        if (!replaced) rows_.push_back(op);
    }
    // Hashes are kept in row order because find uses one index for both arrays. Two equal hashes
    // clear unique_, which makes find compare the text too.
    for (const Operation& op : rows_) {
        for (uint64_t h : hashes_)
            if (h == op.hash) unique_ = false;
        hashes_.push_back(op.hash);
    }
}

const OperationTable& OperationTable::empty() {
    static const OperationTable t;
    return t;
}

} // namespace th
