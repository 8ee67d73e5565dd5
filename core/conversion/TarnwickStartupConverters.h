#pragma once
// The container meta types, their registry converters and the parameter type aliases that
// Tarnwick::init registers, in three runs at fixed points of start-up.

namespace TarnwickStartupConverters {

//! Run 0, right after the singleton exists: the object-handle meta types and their
//! converters; gives their ids.
void registerObjectHandleTypes(int& objectPtrTypeId, int& safeObjectPtrTypeId);

//! Run 1, before the built-in value-type bindings: the QObject-pointer list names, "size_t",
//! "QKeyCombination", the string views, the object-handle list, value-type lists, pairs,
//! lists of pairs, integer maps and their aliases.
void registerValueContainers();

//! Run 2, after the built-in value-type bindings: lists and vectors of 31 wrapped value classes.
void registerKnownClassLists();

}  // namespace TarnwickStartupConverters
