#include "TarnwickDiagnostics.h"

#include <iostream>

// std::cerr rather than the C stream: hosts and tests redirect its buffer to collect these lines.
namespace TarnwickDiagnostics {

void line(const QByteArray& text)
{
  std::cerr.write(text.constData(), text.size()) << std::endl;
}

void line(const QByteArray& text, const char* source, int number)
{
  std::cerr.write(text.constData(), text.size()) << ", in " << source << ":" << number << std::endl;
}

void unterminated(const QByteArray& text)
{
  std::cerr.write(text.constData(), text.size()) << std::flush;
}

}  // namespace TarnwickDiagnostics
