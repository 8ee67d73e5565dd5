// Not compiled: what core.wrapper_state_writes must refuse outside the wrapper record's header.
void handOver(TarnwickInstanceWrapper* wrapper)
{
  wrapper->ownedByRuntime = false;
  if (wrapper->isShellObject && !wrapper->shellHoldsWrapper) {
    wrapper->shellHoldsWrapper = true;
  }
}
