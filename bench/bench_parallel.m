% Octave side of the parallel assembly benchmark (run by bench_parallel, or alone with
% octave-cli after setting mexdir to the folder of the built modules): the stiffness of the
% structured hexa8 mesh of side^3 slightly distorted bricks assembled by one
% velmat('matrixintegration') call with 1, 2, 4, 8 threads and every core, beside Octave's
% sparse(I,J,V) alone on the precomputed triplets of the same mesh. Each figure is the best of
% `repeats` rounds (the machine may be shared); the load average and the time the host stole
% from the machine are printed with the figures.
if exist ('mexdir', 'var'), addpath (mexdir); end
addpath (fullfile (fileparts (mfilename ('fullpath')), '..', 'tests', 'octave'));
if ! exist ('side', 'var'), side = 40; end
if ! exist ('repeats', 'var'), repeats = 5; end
E_mod = 200; nu = 0.3; rho = 7.8;
n1 = side + 1; N = n1^3; D = 3 * N; E = side^3; nd = 24;

[Node, X, nodes, edof, DG] = brick_mesh (side);

[EC, props] = eltconst_solid ('hexa8', E_mod, nu, rho);
[p, map, point, integ, dofs, NodePos] = brick_engine_inputs (nodes, edof);
u = zeros (D, 1);
loadavg = @() strtrim (fileread ('/proc/loadavg'));
% The machine's CPU time counters (user nice system idle iowait irq softirq steal): on a virtual
% machine, steal is the time its processors were ready to run but the host ran something else.
cpu_ticks = @() sscanf (regexp (fileread ('/proc/stat'), '^cpu\s+([^\n]*)', 'tokens', ...
                                'once'){1}, '%f')';
status = @() fileread ('/proc/self/status');
kb = @(s, key) sscanf (regexp (s, [key ':\s*(\d+)'], 'tokens', 'once'){1}, '%d');

% sparse() alone: the triplets of every element (the first element's matrix stands for each:
% the time of sparse() does not depend on the values).
Ke = velmat ('matrixintegration', 1, NodePos, Node, point, integ, props, [], map, [], EC);
Kn = Ke(p, p);                                     % node-major element matrix
I = reshape (repmat (reshape (edof', nd, 1, E), 1, nd, 1), [], 1) + 1;
Jc = reshape (repmat (reshape (edof', 1, nd, E), nd, 1, 1), [], 1) + 1;
V = repmat (Kn(:), E, 1);

cores = velmat ('threadcount', 0);
counts = unique ([1 2 4 8 cores], 'stable');
printf ('hexa8 mesh %d^3: %d elements, %d DOFs, %d stored entries; %d cores usable\n', ...
        side, E, D, nnz (DG), cores);
printf ('load average before: %s\n', loadavg ());
ticks_before = cpu_ticks ();
% Rounds over every thread count and sparse() in turn, so that a busy spell of the machine
% falls on all of them alike; each figure is the best of its rounds.
times = inf (size (counts));
t_sparse = inf;
K1 = [];
differs = false (size (counts));
K = spones (DG);
for r = 1:repeats
  tic; K4 = sparse (I, Jc, V, D, D); t_sparse = min (t_sparse, toc);
  clear K4;
  for t = 1:numel (counts)
    velmat ('threadcount', counts(t));
    velmat ('fillvalue', K, 0);
    if t == numel (counts) && r == 1
      rss_before = kb (status (), 'VmRSS');
      fid = fopen ('/proc/self/clear_refs', 'w');   % resets the peak (VmHWM) to the current size
      if fid >= 0, fprintf (fid, '5'); fclose (fid); end
    end
    tic;
    velmat ('matrixintegration', dofs, NodePos, Node, point, integ, props, [], map, [], EC, u, ...
            K, int32 ([nd 0 0]));
    times(t) = min (times(t), toc);
    if t == numel (counts) && r == 1, peak_kb = kb (status (), 'VmHWM') - rss_before; end
    if isempty (K1), K1 = K * 1; end                % a copy of its own: K is updated in place
    differs(t) = differs(t) || ! isequal (K, K1);
  end
end
clear I Jc V;
printf ('sparse(I,J,V) alone on the %d triplets: %.3f s\n', numel (Kn) * E, t_sparse);
printf ('threads   time (s)   elements/s   speed-up   x thread count   sparse() / time\n');
for t = 1:numel (counts)
  note = '';
  if differs(t), note = '   (K differs from the one-thread K)'; end
  printf ('%7d   %8.3f   %10.0f   %8.2f   %14.2f   %15.2f%s\n', counts(t), times(t), ...
          E / times(t), times(1) / times(t), times(1) / times(t) / counts(t), ...
          t_sparse / times(t), note);
end
printf ('load average after: %s\n', loadavg ());
ticks = cpu_ticks () - ticks_before;
if numel (ticks) >= 8
  % A host busy with other guests slows the runs with many threads most.
  printf ('time stolen from this machine by its host: %.1f %% of its busy time\n', ...
          100 * ticks(8) / max (1, sum (ticks([1:3 6:8]))));
end
printf ('peak memory of the %d-thread call beyond what was resident: %d kB (pattern %.1f MB)\n', ...
        counts(end), peak_kb, (nnz (K1) * 16 + (D + 1) * 8) / 2^20);
