#!/bin/sh
# The compiler launcher when ccache is installed: "CompilerCacheLaunch.sh <ccache> <compiler> <args>".
# A precompiled header is compiled without the cache: a header it includes may change without
# the cache noticing, which handed a later build the header's old declarations.
ccache="$1"
shift
case " $* " in
  *" -x c++-header "*) exec "$@" ;;
esac
exec "$ccache" "$@"
