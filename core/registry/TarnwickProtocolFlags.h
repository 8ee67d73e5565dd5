#pragma once
// The bits of a wrapped class's protocol word: which Python operators its objects
// support. Generated bindings write these values, so they never change.

enum ProtocolFlag {
  ProtocolAdd = 0x1,
  ProtocolSubtract = 0x2,
  ProtocolMultiply = 0x4,
  ProtocolDivide = 0x8,
  ProtocolRemainder = 0x10,
  ProtocolAnd = 0x20,
  ProtocolOr = 0x40,
  ProtocolXor = 0x80,
  ProtocolShiftLeft = 0x100,
  ProtocolShiftRight = 0x200,
  ProtocolInPlaceAdd = 0x400,
  ProtocolInPlaceSubtract = 0x800,
  ProtocolInPlaceMultiply = 0x1000,
  ProtocolInPlaceDivide = 0x2000,
  ProtocolInPlaceRemainder = 0x4000,
  ProtocolInPlaceAnd = 0x8000,
  ProtocolInPlaceOr = 0x10000,
  ProtocolInPlaceXor = 0x20000,
  ProtocolInPlaceShiftLeft = 0x40000,
  ProtocolInPlaceShiftRight = 0x80000,
  ProtocolLength = 0x100000,
  ProtocolSetItem = 0x200000,
  ProtocolGetItem = 0x400000,
  ProtocolContextManager = 0x800000,
  // Values hash by the class's "__hash__" slot (see TarnwickClassInfo::hashing).
  ProtocolHash = 0x1000000,
  ProtocolInvert = 0x20000000,
  ProtocolRichCompare = 0x40000000,
  ProtocolTruthValue = int(0x80000000u)
};
