% VELMAT  Element matrices, loads and stresses; in-place sparse assembly; mesh and DOF graphs.
%
%   Indices in int32 arguments are 0-based (-1: not assembled), except where a block says
%   otherwise. Commands marked "in place" write into the arrays they are given, and every
%   variable sharing that array's data sees the change: after Kf = K, velmat('asmsparse', K,
%   ...) changes Kf too. Take a private copy first (see "Shared data" in the README).
%
%   v = velmat()
%     The version number, 5.0003.
%
%   c = velmat('cvs')
%     A 3-by-2 cell of revision strings.
%
% Element calls: a first argument of 7 characters or fewer names an element
%
%   [out1, out2] = velmat(NAME, point, integ, props, coords [, in6, in7, in8, in9])
%     point   int32, at least 7 entries (1-based): point(1), point(2) the output lengths
%             (point(1) = 0: derived, written back); point(5) the call kind; point(6) = b and
%             point(7) = c the block offsets in integ and props; point(9:end) load flags.
%     kind    0 stiffness and mass (two outputs), 1 stiffness, 2 mass, 4 stiffness times
%             props(c+2), 100 load vector, 200 nodal stresses (point(1) from the caller).
%     integ   int32: integ(b+3) the element's DOF count n; integ(b+5) receives the kind (in
%             place); integ(b+8) the law: 2 isotropic (E, nu at props(c+3:c+4)), otherwise
%             nine constants D1..D9 at props(c+3:c+11).
%     props   props(c+1) density, props(c+2) factor of kind 4, then the elastic data.
%     coords  one row per element node, columns x, y, z.
%     in6     loads: face tractions, then face pressures (kind 100).
%     in7     loads: nodal volume forces, 3 per node (kind 100); displacements (kind 200).
%     Matrices come back as the packed upper triangle, n(n+1)/2 values; DOFs node by node,
%     x, y, z within a node. Stresses: sxx, syy, szz, txy, tyz, tzx at each node in turn.
%
%   Elements (node order, faces and the load layout: README, "Element reference")
%     tetra4    4-node tetrahedron, n = 12
%     tetra10   10-node tetrahedron, n = 30
%     penta6    6-node wedge, n = 18
%     penta15   15-node wedge, n = 45
%     hexa8     8-node hexahedron, n = 24
%     hexa20    20-node hexahedron, n = 60
%     t3p       3-node triangle, n = 6
%     t6p       6-node triangle, n = 12
%     q4p       4-node quadrilateral, n = 8
%     q8p       8-node quadrilateral, n = 16
%               Plane and axisymmetric: coords x, y (r, z), DOFs (ux, uy) or (ur, uz) per
%               node; integ(b+7) the problem kind (1, 2 plane, 3 axisymmetric); integ(b+8)
%               the law: plane 1 stress, 2 strain (E, nu at props(c+3:c+4)), otherwise D11
%               D12 D22 D13 D23 D33; axisymmetric up to 2 isotropic, 3 or more five
%               constants. Thermal vector at props(c+9:c+11). Loads: in7 nodal forces, in6
%               edge tractions, pressures, temperatures. Stresses: one set per element.
%     q5p       5-node quadrilateral, n = 10, plane only; law 1 or 2.
%     q9a       9-node Fourier ring element, n = 27, problem kind 3 only: integ(b+8) the
%               harmonic, E and nu at props(c+3:c+4); stiffness and mass only.
%     dktp      3-node thin-plate triangle, n = 9: (w, thx, thy) per node; coords x, y.
%               integ(b+8) = 3: D11 D12 D22 D13 D23 D33 at props(c+3:c+8); otherwise E, nu,
%               h at props(c+3:c+5). Loads: in7 the nodal pressures. Kind 200 (point(1) = 3):
%               Mx, My, Mxy at the centroid from the nine DOF values in in7.
%     mitc4     4-node shell. props(c+3:c+8) = E, nu, h1..h4; integ(b+8) the shear form (10:
%               at the points, else tied), integ(b+9) the axis selector, integ(b+10) the output
%               mode: 5 gives n = 20 (u, v, w, alpha, beta per node), 7 n = 24 with a drilling
%               rotation, others n = 24 (u, v, w and the director increment in global axes).
%               in8: the table of velmat('mitcinit'); in9: nodal directors, 3 per node;
%               in7: load densities, 5 per node. No mass, no stresses.
%
% Integration engine (the fields of EltConst: README, "The integration engine")
%
%   velmat('buildndn', mode, EltConst, X)                                 EltConst in place
%     Writes NDN and jdet (mode 23: also bas and J) of EltConst for one element with the node
%     coordinates X (one row per node). mode: 2 plane, 3 volume, 13 line in space (jdet
%     only), 23 surface in space.
%
%   [K, M] = velmat('matrixintegration', jElt, NodePos, Node, point, integ, props, S0, map,
%                   InfoAtNode, EltConst)
%     Single mode: the Ndof-by-Ndof matrix of element jElt (1-based) of a group, ordered field
%     by field. NodePos: int32, the 1-based rows of Node of each element's nodes; point: int32,
%     7 rows per element (point(4) NDN mode, point(5) call kind, point(6), point(7) offsets);
%     kind 0 returns K of kind 1 and M of kind 2. eltconst_solid builds EltConst of 3D
%     elasticity for hexa8, hexa20 and tetra4.
%
%   W = velmat('matrixintegration', dofs, NodePos, Node, point, integ, props, S0, map,
%              InfoAtNode, EltConst, u, K, int32([n packed lower]))          K, u in place
%     Assembly mode: every element (a column of the int32 node-major DOF table dofs, 0-based,
%     negative: none) integrated and added into the sparse K through the n-by-n map; loads
%     into u(:, 2); packed = -1: energies into the structure K (fields cEGI and Ener).
%
%   n = velmat('threadcount'), velmat('threadcount', n)
%     The number of threads of the assembly mode (results bit for bit those of one thread);
%     n = 0: every core this process may run on (the default, at most OMP_NUM_THREADS when
%     set); at most 1024. Lasts until the module is cleared.
%
%   [Kr, Mr] = velmat('condense', k, K, M)                                 K, M in place
%     Static condensation of DOFs k..N of the dense symmetric K (and M; may be empty).
%
%   Material laws, named by EltConst.material (call kinds 4 and above, or a kind without a
%   rule cell): 'Elastic3DNL' (geometrically nonlinear solid; ConstitTopology{1} the int32
%   props indices of the 6-by-6 D), 'hyperelastic' (props(c+2:c+5) the volumetric form, C1,
%   C2, K; internal forces into u(:, 2)), 'fs_matrix' (4 DOFs per node; kind 5 follower
%   pressure, other kinds the displacement-pressure coupling).
%
%   O = velmat('StressObserve', EltConst, terms, constants, coords, point)
%     The observation matrix of one element, (Nc*Nw)-by-(dim*Nnode); NDN and jdet of EltConst
%     computed in place from coords; each int32 row (c0 c1 c2 c3 c4) of terms adds
%     constants(point(7)+c2+1) * NDN(a+1, c1+ip+1) into O(c0+ip*c4+1, c3+a*dim+1).
%
%   velmat('k<-k+a*x*y', A, x, y, a, d)                                    A in place
%     A += a(1) * x * y' on the m-by-n block of A; d = int32([offset of A, of x, of y, lda, m,
%     n, incx, incy]). An a of several values pairs blocks of x and y.
%
%   velmat('Mecha3DInteg', K, F, D, S, w, jdet, NDN, int32([Nnode ld Nw ip]))  K in place
%     Adds the tangent of point ip (from 0) into K as 'Elastic3DNL' forms it: F, S 3-by-3, D
%     6-by-6, NDN in block layout.
%
% Small numeric commands
%
%   s = velmat('princstress', A)
%     The three eigenvalues of the full real 3-by-3 A, ascending, as a column.
%
%   c = velmat('xkx_trans', X, K [, offset [, type]])
%     Block basis change of K by the real 3-by-3 X, B = blkdiag(X, X, ...): type 0 (default)
%     B'*K*B, 1 K*B, 2 B'*K. offset (3-by-P, or empty): the offset of each six-DOF node, whose
%     rotation rows and columns then gain offset x its translation ones.
%
% Element tables
%
%   T = velmat('mitcinit')
%     The 96-by-1 table mitc4 reads as input 8: bilinear values at the 2 x 2 Gauss points and
%     at the four tying points, then their derivatives along r and s at the same points.
%
% Assembly
%
%   velmat('asmsparse', K, int32([n packed lower dof]), Ke [, map])         in place
%     Adds the element matrix Ke into the sparse K. dof: the n global indices. Ke: packed
%     upper triangle (packed = 1) or n*n values, read through the 1-based int32 n-by-n map;
%     or a sparse n-by-n matrix without map. lower = 1: K stores its lower triangle only.
%     An entry outside K's pattern fails with "Non-existent matrix item!" unless the
%     missing-entry registry is armed.
%
%   velmat('initmissing', mode, capacity)
%     Arms the missing-entry registry: mode 1 each asmsparse returns its entries, mode 2 they
%     accumulate, mode 0 a missing entry is an error. capacity: starting room (below 1: 16).
%
%   m = velmat('getmissing')
%     The collected entries as a 3-by-count matrix [row; column; value]; frees the registry.
%
%   velmat('fillvalue', K, v)                                               in place
%     Sets every stored value of K (or every element of a full array) to v.
%
%   velmat('asm_full', x, int32(pos), v)                                    in place
%     x(pos(k)+1) = x(pos(k)+1) + v(k); pos -1 is skipped.
%
%   velmat('insertval', r, a, s, b, len)                                    in place
%     r(a+1 : a+len) = s(b+1 : b+len).
%
% Graphs
%
%   G = velmat('meshGraph', N, ngroups, stride, first, count, nodes, conn)
%     The N-by-N node graph. Group g: elements first(g) .. first(g)+count(g)-1, each stride
%     entries of the int32 conn (0-based node rows, negative: none), of which the first
%     nodes(g) are read. model_mesh(Node, Elt) returns these inputs as mesh.graph.
%
%   DG = velmat('dofGraph', G, D, nslots, start, dofs)
%     The D-by-D DOF graph. Node i carries dofs(start(i)+1 : start(i)+nslots(i)) (negative:
%     none). node_dofs returns D, nslots, start and dofs as dof.graph.
%
%   See also TRIVEX, STEPRA, ZELGRID, MODEL_MESH, NODE_DOFS, PACKED_MAP.
