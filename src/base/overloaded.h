#pragma once
// One visitor made of several lambdas, for std::visit over a variant: each alternative goes
// to the lambda that takes it.
namespace glyph {

template <class... Fns>
struct Overloaded : Fns... {
  using Fns::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments by themselves.
template <class... Fns>
Overloaded(Fns...) -> Overloaded<Fns...>;

}  // namespace glyph
